// The XML form of the shape base part, the child list and the packed shape string used by the
// clipboard and undo records.
#include "document/core/Shape.h"

#include "document/core/Document.h"
#include "document/core/ShapeRegistry.h"
#include "document/core/XmlKeys.h"
#include "document/storage/TdtpStorage.h"
#include "document/storage/XmlWriter.h"

#include <QDataStream>

#include <cmath>
#include <utility>
#include <vector>
#include <numbers>

namespace tessaly::document {
namespace {

// Deeper nesting than this in a file is refused (a reader must not run out of stack).
constexpr int kMaxShapeDepth = 64;

// Pairs the name of one child element of "Anchors" with its bit in FAnchors.
struct AnchorKey {
    std::string_view name;
    std::uint16_t flag;
};
// SaveShapeBase and LoadShapeBase both walk this one table, so an anchor added here is written and
// read under the same name without touching either method.
constexpr AnchorKey kAnchorKeys[] = {
    {"default", anDefault},     {"PosXProp", anPosXProp},   {"PosYProp", anPosYProp},
    {"SizeXProp", anSizeXProp}, {"SizeYProp", anSizeYProp}, {"LeftLock", anLeftLock},
    {"TopLock", anTopLock},     {"RightLock", anRightLock}, {"BottomLock", anBottomLock},
};

// Streams of the document itself: a pasted or undone shape carries image streams only and must
// never replace these.
bool IsDocumentStreamName(const QString& name)
{
    // All four tests ignore case, and the last two match prefixes, so any name beginning with
    // "page" or "THUMB" counts as a document stream.
    return name.compare(QLatin1String("Index.xml"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Fonts.dat"), Qt::CaseInsensitive) == 0 ||
           name.startsWith(QLatin1String("Page"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("Thumb"), Qt::CaseInsensitive);
}

// How many shape lists this thread is reading one inside the other.
class NestingScope {
public:
    // Depth rises on construction and falls in the destructor, so it is also restored when a load
    // throws out of the scope.
    NestingScope() { ++Depth(); }
    ~NestingScope() { --Depth(); }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    // The counter is thread_local, so lists read on different threads never add to one another's
    // depth.
    static int& Depth()
    {
        thread_local int depth = 0;
        return depth;
    }
};

}  // namespace

void TdtpShape::SaveToXml(const XmlOut& node) const
{
    SaveShapeBase(node);
}

// A null node is refused before any member is changed.
void TdtpShape::LoadFromXml(const pugi::xml_node& node)
{
    if (!node)
        throw DocumentError("XML Node is not assigned");
    LoadShapeBase(node);
}

// The last argument of each Write call is the same default that LoadShapeBase passes to its reader
// for that key, so a default changed on one side must change on the other.
void TdtpShape::SaveShapeBase(const XmlOut& node) const
{
    // ClassName comes first; LoadChildren reads it from a child element to create an object of the
    // right class before loading the rest.
    WriteString(node, "ClassName", ClassName());
    WriteBool(node, "AllowResize", FAllowResize, true);
    WriteBool(node, "AllowMove", FAllowMove, true);
    WriteBool(node, "AllowRotate", FAllowRotate, true);
    WriteBool(node, "AllowSelect", FAllowSelect, true);
    WriteBool(node, "AllowDelete", FAllowDelete, true);
    WriteBool(node, "AllowEdit", FAllowEdit, true);
    // The Anchors element is added even when no flag is set; each flag then gets a boolean child
    // named by kAnchorKeys.
    const XmlOut anchors = AddElement(node, "Anchors");
    for (const AnchorKey& key : kAnchorKeys)
        WriteBool(anchors, key.name, (FAnchors & key.flag) != 0, false);
    WriteFloat(node, "AspectRatio", FAspectRatio, 0.0);
    WriteFloat(node, "CurbLeft", FCurbLeft, 0.0);
    WriteFloat(node, "CurbTop", FCurbTop, 0.0);
    WriteFloat(node, "CurbRight", FCurbRight, 0.0);
    WriteFloat(node, "CurbBottom", FCurbBottom, 0.0);
    WriteFloat(node, "ConstraintMinHeight", FMinHeight, 0.0);
    WriteFloat(node, "ConstraintMinWidth", FMinWidth, 0.0);
    WriteFloat(node, "ConstraintMaxHeight", FMaxHeight, 0.0);
    WriteFloat(node, "ConstraintMaxWidth", FMaxWidth, 0.0);
    WriteFloat(node, "DocAngle", FDocAngle, 0.0);
    WriteFloat(node, "DocLeft", FDocLeft, 0.0);
    WriteFloat(node, "DocTop", FDocTop, 0.0);
    WriteFloat(node, "DocHeight", FDocHeight, 0.0);
    WriteFloat(node, "DocWidth", FDocWidth, 0.0);
    WriteBool(node, "Flipped", FFlipped, false);
    WriteBool(node, "Grouped", FGrouped, false);
    WriteBool(node, "Mirrored", FMirrored, false);
    WriteString(node, "Name", FName, QString());
    WriteBool(node, "PreserveAspect", FPreserveAspect, false);
    WriteInteger(node, "Tag", FTag, 0);
    WriteBool(node, "Visible", FVisible, true);
    WriteHex(node, "MasterAlpha", FMasterAlpha, 2, 255u);
    // Children are written last, after every value of the base part.
    SaveChildren(node);
}

void TdtpShape::SaveChildren(const XmlOut& node) const
{
    int index = 0;
    for (const auto& child : FChildren) {
        const XmlOut element = AddElement(node, "Shape");
        // Indices start at 1 because of the pre-increment: the third child gets 3.
        SetIndexAttribute(element, ++index);
        child->SaveToXml(element);
        // The callback is optional and runs after the child has written itself, so it can add to
        // the finished element.
        if (FDocument && FDocument->OnShapeSaveAdditionalInfo)
            FDocument->OnShapeSaveAdditionalInfo(FDocument, child.get(), element);
    }
}

void TdtpShape::LoadShapeBase(const pugi::xml_node& node)
{
    XmlValueReader r(node);
    FAllowResize = r.Bool("AllowResize", true);
    FAllowMove = r.Bool("AllowMove", true);
    FAllowRotate = r.Bool("AllowRotate", true);
    FAllowSelect = r.Bool("AllowSelect", true);
    FAllowDelete = r.Bool("AllowDelete", true);
    FAllowEdit = r.Bool("AllowEdit", true);
    // Without an Anchors element FAnchors keeps the value it had; with one, it is rebuilt from
    // zero, e.g. LeftLock and TopLock true give 32 | 64 = 96.
    if (pugi::xml_node anchorsNode = r.Find("Anchors")) {
        XmlValueReader anchors(anchorsNode);
        FAnchors = 0;
        for (const AnchorKey& key : kAnchorKeys)
            if (anchors.Bool(key.name, false))
                FAnchors |= key.flag;
    }
    FAspectRatio = r.Single("AspectRatio", 0);
    FCurbLeft = r.Single("CurbLeft", 0);
    FCurbTop = r.Single("CurbTop", 0);
    FCurbRight = r.Single("CurbRight", 0);
    FCurbBottom = r.Single("CurbBottom", 0);
    FMinHeight = r.Single("ConstraintMinHeight", 0);
    FMinWidth = r.Single("ConstraintMinWidth", 0);
    FMaxHeight = r.Single("ConstraintMaxHeight", 0);
    FMaxWidth = r.Single("ConstraintMaxWidth", 0);
    float angle = r.Single("DocAngle", 0);
    // Brings any angle into [0, 360): -90 becomes -90 - (-1) * 360 = 270, and 725 becomes 725 - 2
    // * 360 = 5.
    angle = float(angle - std::floor(angle / 360.0) * 360.0);
    // The range test turns NaN or infinity into 0, and also a value rounded up to 360 on the
    // narrowing to float, such as -1e-7 giving 359.9999999 in double, which is 360.0f.
    FDocAngle = (angle >= 0 && angle < 360) ? angle : 0;
    // Cosine and sine are taken from the normalised angle, so they always match FDocAngle.
    const double radians = double(FDocAngle) * std::numbers::pi / 180.0;
    FCos = std::cos(radians);
    FSin = std::sin(radians);
    FDocLeft = r.Single("DocLeft", 0);
    FDocTop = r.Single("DocTop", 0);
    FDocHeight = r.Single("DocHeight", 0);
    FDocWidth = r.Single("DocWidth", 0);
    FFlipped = r.Bool("Flipped", false);
    FGrouped = r.Bool("Grouped", false);
    FMirrored = r.Bool("Mirrored", false);
    FName = r.String("Name");
    FPreserveAspect = r.Bool("PreserveAspect", false);
    FTag = r.Int("Tag", 0);
    FVisible = r.Bool("Visible", true);
    // Clamped before narrowing: a stored 0x100 would otherwise become 0 instead of 255.
    FMasterAlpha = std::uint8_t(std::min<std::uint32_t>(r.Hex("MasterAlpha", 255), 255));
    FCacheDpm = 0;
    if (r.Has("Shape"))   // most shapes have no children: no second scan of their elements
        LoadChildren(node);
}

// Elements are matched to children by position; a child already present is loaded in place, and
// only positions past the end get a new child created from the element's ClassName.
void TdtpShape::LoadChildren(const pugi::xml_node& node)
{
    // LoadFromXml of a child calls back into LoadChildren through LoadShapeBase, so Depth counts
    // the lists open on this thread.
    const NestingScope nesting;
    int position = 0;
    ForEachElement(node, "Shape", [&](const pugi::xml_node& element) {
        // A null child means there is none yet at this position.
        TdtpShape* child = GetChild(position);
        const bool created = !child;
        if (created) {  // permanent parts made by the constructor are reused
            // The new child is appended before it is loaded, so on failure it is the last entry
            // and can be removed again.
            AppendLoadedChild(CreateShape(ReadString(element, "ClassName")));
            child = FChildren.back().get();
        }
        try {
            // The check sits inside the try so a list nested too deeply is handled like any other
            // failed child: with 64 enclosing lists it still loads, and the one inside those is
            // refused.
            if (NestingScope::Depth() > kMaxShapeDepth)
                throw DocumentError("Shapes are nested too deeply");
            child->LoadFromXml(element);
            child->AfterLoad();
            if (FDocument && FDocument->OnShapeLoadAdditionalInfo) {
                // A pugi node is a handle, so this non-const copy lets the callback change the
                // same element.
                pugi::xml_node writable = element;
                FDocument->OnShapeLoadAdditionalInfo(FDocument, child, writable);
            }
            // Position advances only for a child that stays; a dropped new child leaves it
            // unchanged, so the following elements still line up with the list.
            ++position;
        } catch (const std::exception& error) {
            child->LoadError(QString::fromUtf8(error.what()));
            // A reused child reports the error and stays; returning from the lambda moves on to
            // the next element.
            if (!created) {
                ++position;
                return;
            }
            // Parent and document links are cleared before the unique_ptr destroys the child at
            // the end of this block.
            std::unique_ptr<TdtpShape> dropped = std::move(FChildren.back());
            FChildren.pop_back();
            dropped->SetParent(nullptr);
            dropped->SetDocument(nullptr);
        }
    });
}

// The base part has no streams of its own and only collects those of each child, depth first.
void TdtpShape::ListArchiveStreams(QStringList& names) const
{
    for (const auto& child : FChildren)
        child->ListArchiveStreams(names);
}

// The copy is made by round trip: saved to an XML tree, created by class name, loaded and finished
// with AfterLoad, in the same order LoadChildren uses.
std::unique_ptr<TdtpShape> TdtpShape::CloneShape() const
{
    pugi::xml_document xml;
    const pugi::xml_node root = SaveXmlTree(*this, "shape", xml);
    std::unique_ptr<TdtpShape> copy = CreateShape(ClassName());
    copy->LoadFromXml(root);
    copy->AfterLoad();
    return copy;
}

// ---- packed shape string ----

QByteArray TdtpShape::SaveShapeToString() const
{
    QByteArray packed;
    QDataStream out(&packed, QIODevice::WriteOnly);
    // Little-endian to match readInt in UnpackShape, which builds each value from its fourth byte
    // down to its first.
    out.setByteOrder(QDataStream::LittleEndian);
    QStringList names;
    // Without a document no streams are listed, and the count written is 0.
    if (FDocument)
        ListArchiveStreams(names);
    // Layout: stream count; then per stream the name length, Latin-1 name bytes, data length and
    // data; then the XML length and the XML, each count a 32-bit integer.
    out << qint32(names.size());
    for (const QString& name : names) {
        const QByteArray nameBytes = name.toLatin1();
        QByteArray data;
        // A listed stream the archive lacks is written with length 0; both loaders skip empty
        // data.
        if (FDocument && FDocument->Archive().Contains(name))
            data = FDocument->Archive().ReadStream(name);
        out << qint32(nameBytes.size());
        out.writeRawData(nameBytes.constData(), int(nameBytes.size()));
        out << qint32(data.size());
        out.writeRawData(data.constData(), int(data.size()));
    }
    const QByteArray text = SaveXmlText(*this, "shape", XmlForm::Compact);
    out << qint32(text.size());
    out.writeRawData(text.constData(), int(text.size()));
    return packed;
}

namespace {

// The packed form of a shape: its archive streams, then its compact XML. Every count and length is
// checked against the bytes present before it is used.
struct PackedShape {
    std::vector<std::pair<QString, QByteArray>> streams;
    QByteArray xml;
};

PackedShape UnpackShape(const QByteArray& text)
{
    const auto fail = [] { throw DocumentError("Invalid shape data"); };
    qsizetype at = 0;
    // Bytes 01 00 00 00 read as 1.
    const auto readInt = [&]() -> qint32 {
        if (text.size() - at < 4) fail();
        quint32 v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(text[at + i]);
        at += 4;
        return qint32(v);
    };
    const auto readBytes = [&](qint32 size) -> QByteArray {
        // Compared against the bytes left, not at + size, so a huge size cannot overflow the sum.
        if (size < 0 || size > text.size() - at) fail();
        const QByteArray bytes = text.mid(at, size);
        at += size;
        return bytes;
    };
    PackedShape packed;
    const qint32 streams = readInt();
    // With 20 bytes after the count, at most 2 streams are accepted, so a large count fails before
    // the loop runs.
    if (streams < 0 || streams > (text.size() - at) / 8) fail();  // each stream takes 8 bytes at least
    for (qint32 i = 0; i < streams; ++i) {
        QString name = QString::fromLatin1(readBytes(readInt()));
        QByteArray data = readBytes(readInt());
        packed.streams.emplace_back(std::move(name), std::move(data));
    }
    // Bytes after the XML are not read.
    packed.xml = readBytes(readInt());
    return packed;
}

}  // namespace

// Streams are written under their stored names, except document streams and empty data, before the
// XML is loaded.
void TdtpShape::LoadShapeFromString(const QByteArray& text)
{
    PackedShape packed = UnpackShape(text);
    for (const auto& [name, data] : packed.streams)
        if (!data.isEmpty() && FDocument && !IsDocumentStreamName(name))
            FDocument->Archive().WriteStream(name, data);
    LoadPackedXml(packed.xml);
    AfterLoad();
}

void TdtpShape::LoadPastedShape(const QByteArray& text)
{
    // The XML is loaded first so ListArchiveStreams reports the names the pasted shape itself
    // refers to.
    const PackedShape packed = UnpackShape(text);
    LoadPackedXml(packed.xml);
    // Only the streams the shape refers to are taken, each under a name of its own, so a pasted
    // shape can neither replace the document's streams nor share another shape's.
    QStringList referenced;
    ListArchiveStreams(referenced);
    for (const auto& [name, data] : packed.streams) {
        if (data.isEmpty() || !FDocument || !referenced.contains(name) || IsDocumentStreamName(name))
            continue;
        // For "img.png" the fresh name keeps ".png"; a name without a dot passes an empty string.
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        const QString fresh = FDocument->Archive().UniqueName(dot >= 0 ? name.mid(dot) : QString());
        FDocument->Archive().WriteStream(fresh, data);
        // The shape tree is told of each new name before AfterLoad runs.
        RenameArchiveStream(name, fresh);
    }
    AfterLoad();
}

// A parse failure and a missing "shape" root raise the same error; SaveXmlText writes that root
// name.
void TdtpShape::LoadPackedXml(const QByteArray& xmlText)
{
    pugi::xml_document xml;
    if (!ParseXml(xml, xmlText))
        throw DocumentError("Invalid shape data");
    const pugi::xml_node root = xml.child("shape");
    if (!root)
        throw DocumentError("Invalid shape data");
    LoadFromXml(root);
}

void TdtpShape::RenameArchiveStream(const QString& from, const QString& to)
{
    // The base part only passes the rename down to each child.
    for (const auto& child : FChildren)
        child->RenameArchiveStream(from, to);
}

}  // namespace tessaly::document
