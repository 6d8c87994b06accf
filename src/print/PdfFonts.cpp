// Recording the glyphs drawn and embedding each font once at the end of the file.
#include "print/PdfFonts.h"

#include "print/PdfObjectFile.h"
#include "print/TrueTypeOutlines.h"

#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tessaly::print {

namespace {

// An indirect reference to object `id` at generation 0: 12 becomes "12 0 R".
std::string Ref(int id)
{
    return std::to_string(id) + " 0 R";
}

void AppendHex(std::string& out, std::uint32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    // The low `digits` hex digits of `value`, most significant first; with 4 digits the shifts run
    // 12, 8, 4, 0, so 0x41 gives "0041" and any higher bits are dropped.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 15];
}

// The character as UTF-16 in hex, a surrogate pair beyond the first plane.
void AppendUtf16(std::string& out, char32_t character)
{
    if (character < 0x10000) {
        AppendHex(out, character, 4);
        return;
    }
    // Traced for U+1F600: rest is 0xF600, its top ten bits 0x3D give 0xD83D and its low ten 0x200
    // give 0xDE00, written "D83DDE00".
    const char32_t rest = character - 0x10000;
    AppendHex(out, 0xD800 + (rest >> 10), 4);
    AppendHex(out, 0xDC00 + (rest & 0x3FF), 4);
}

// A character map from the codes of `codes` (code, character) to Unicode.
std::string ToUnicodeMap(const std::vector<std::pair<std::uint32_t, char32_t>>& codes)
{
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    // Two-byte codes, matching the four hex digits Use hands out and the Identity-H encoding of
    // the Type0 font.
    map += "<0000> <FFFF>\n";
    map += "endcodespacerange\n";
    // The CMap format allows at most 100 entries in a beginbfchar section, so 250 codes go out as
    // sections of 100, 100 and 50; with no codes none is written.
    for (std::size_t start = 0; start < codes.size(); start += 100) {
        const std::size_t end = std::min(codes.size(), start + 100);
        map += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            map += '<';
            AppendHex(map, codes[i].first, 4);
            map += "> <";
            AppendUtf16(map, codes[i].second);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// A PostScript name for the font: letters and digits of its family and style.
std::string PostScriptName(const QRawFont& font)
{
    std::string name;
    // Only ASCII letters and digits are kept: family "Label Sans" with style "Bold" gives
    // "LabelSansBold".
    for (const QChar c : font.familyName() + font.styleName())
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += char(c.unicode());
    return name.empty() ? std::string("Font") : name;
}

std::string BoxArray(const QRectF& box)
{
    std::string out = "[";
    for (const double value : {box.left(), box.top(), box.right(), box.bottom()}) {
        AppendPdfNumber(out, value);
        out += ' ';
    }
    // Every number is followed by a space, and the last one becomes the closing bracket: "[0 -200
    // 1000 800]".
    out.back() = ']';
    return out;
}

// `font` at a pixel per font unit and unhinted, so its outlines are the font's own: made from the
// requested font when `font` is that one, not a fallback.
QRawFont DesignFont(const QRawFont& font, QFont requested, double unitsPerEm)
{
    // Unhinted at one pixel per font unit, Qt returns outlines and advances in the font's own
    // units.
    requested.setHintingPreference(QFont::PreferNoHinting);
    requested.setPixelSize(int(unitsPerEm));
    QRawFont design = QRawFont::fromFont(requested);
    // Qt may resolve `requested` to another face; only a match on family, style and em size is
    // kept, otherwise `font` itself is rescaled.
    if (design.isValid() && design.familyName() == font.familyName() && design.styleName() == font.styleName() &&
        design.unitsPerEm() == font.unitsPerEm())
        return design;
    design = font;
    design.setPixelSize(unitsPerEm);
    return design;
}

} // namespace

struct PdfFonts::Face {
    QRawFont design;   // at a pixel per font unit: outlines and advances as the font gives them
    double unitsPerEm = 1000;
    int id = 0;
    std::string resource;
    // By code, the order of first use; code 0 is the missing glyph.
    std::vector<quint32> glyphs{0};
    std::vector<char32_t> characters{0};
    std::vector<double> widths;
    std::unordered_map<quint32, quint16> codes{{0, 0}};

    double Width(quint32 glyph) const
    {
        // Asked at unitsPerEm pixels the advance is in font units, so 1024 units on a 2048 em
        // gives 500 thousandths.
        const QList<QPointF> advance = design.advancesForGlyphIndexes(QList<quint32>{glyph});
        const double width = advance.isEmpty() ? 0 : advance.front().x() * 1000 / unitsPerEm;
        // As the file writes it, so that the text's positions add up the same way.
        std::string written;
        AppendPdfNumber(written, width);
        // Rounded through AppendPdfNumber to the six decimals the /W array will hold.
        return std::strtod(written.c_str(), nullptr);
    }
};

PdfFonts::PdfFonts(PdfObjectFile& file) : file_(file) {}

PdfFonts::~PdfFonts() = default;

PdfFonts::Face& PdfFonts::FaceOf(const QRawFont& font, const QFont& requested)
{
    // The key string is only built when the font changes from the previous call.
    if (last_ && font == lastFont_)
        return *last_;
    // Neither size nor scale enters the key, so one face serves a font at every size.
    const QString key = font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|') +
                        QString::number(font.weight()) + QLatin1Char('|') + QString::number(int(font.style()));
    auto found = byKey_.find(key.toStdString());
    if (found == byKey_.end()) {
        auto face = std::make_unique<Face>();
        // Floored at 16 so a zero or tiny em never gives a zero pixel size or a division by zero.
        face->unitsPerEm = std::max(16.0, double(font.unitsPerEm()));
        face->design = DesignFont(font, requested, face->unitsPerEm);
        // Reserved now so pages can name the font in their resources before Finish writes it.
        face->id = file_.Reserve();
        face->resource = "/F" + std::to_string(faces_.size() + 1);
        // The width of code 0, which the member initialisers leave out of widths.
        face->widths.push_back(face->Width(0));
        found = byKey_.emplace(key.toStdString(), face.get()).first;
        faces_.push_back(std::move(face));
    }
    last_ = found->second;
    lastFont_ = font;
    return *last_;
}

PdfFonts::Code PdfFonts::Use(const QRawFont& font, const QFont& requested, quint32 glyph, char32_t character)
{
    Face& face = FaceOf(font, requested);
    // Finds the glyph's code, or inserts a placeholder to fill in when the glyph is new.
    auto [at, added] = face.codes.emplace(glyph, quint16(0));
    if (added) {
        // Codes 0 to 0xFFFF are taken once glyphs holds 65536 entries, so later glyphs share code
        // 0.
        if (face.glyphs.size() > 0xFFFF) {
            at->second = 0;   // beyond what two-byte codes hold: shown as the missing glyph
        } else {
            at->second = quint16(face.glyphs.size());
            face.glyphs.push_back(glyph);
            face.characters.push_back(character);
            face.widths.push_back(face.Width(glyph));
        }
    }
    const quint16 number = at->second;
    // A code first used without a known character takes the first character given for it later.
    if (face.characters[number] == 0)
        face.characters[number] = character;
    Code code;
    code.resource = &face.resource;
    static const char hex[] = "0123456789ABCDEF";
    // Code 300 (0x12C) is written "012C".
    for (int i = 0; i < 4; ++i)
        code.hex[i] = hex[(number >> (12 - 4 * i)) & 15];
    code.hex[4] = '\0';
    code.width = face.widths[number];
    return code;
}

void PdfFonts::AppendResources(std::string& out) const
{
    // Appends "/F1 12 0 R " for each face, in creation order, each with a trailing space.
    for (const auto& face : faces_)
        out += face->resource + ' ' + Ref(face->id) + ' ';
}

void PdfFonts::Finish()
{
    for (std::size_t number = 0; number < faces_.size(); ++number) {
        const Face* face = faces_[number].get();
        // toFile scales font units to the em of the TrueType font written; toThousand to the 1000
        // units of PDF glyph space.
        const double toFile = kTrueTypeEm / face->unitsPerEm, toThousand = 1000 / face->unitsPerEm;
        std::vector<GlyphOutline> outlines;
        std::vector<std::pair<std::uint32_t, char32_t>> mapped;
        QRectF bounds;
        // One /W run starting at code 0, listing every code's width in order.
        std::string widths = "[0 [";
        for (std::size_t code = 0; code < face->glyphs.size(); ++code) {
            const QPainterPath path = face->design.pathForGlyph(face->glyphs[code]);
            outlines.push_back({QTransform::fromScale(toFile, toFile).map(path), face->widths[code] * kTrueTypeEm / 1000});
            const QRectF box = path.boundingRect();
            // Qt's y axis points down and PDF's up, so top and bottom swap sides and change sign.
            bounds |= QRectF(QPointF(box.left(), -box.bottom()) * toThousand, QPointF(box.right(), -box.top()) * toThousand);
            AppendPdfNumber(widths, face->widths[code]);
            widths += ' ';
            // Codes with no known character are left out of the ToUnicode map.
            if (face->characters[code] != 0)
                mapped.emplace_back(std::uint32_t(code), face->characters[code]);
        }
        widths += "]]";
        // A subset's name: six capitals of its own, then the font's.
        const std::string name = "TSLY" + std::string(1, char('A' + number / 26 % 26)) + char('A' + number % 26) + "+" +
                                 PostScriptName(face->design);
        // Four more objects per face: font program, descriptor, CID font and ToUnicode map;
        // face->id, reserved earlier, becomes the Type0 font the pages refer to.
        const int fileId = file_.Reserve(), descriptorId = file_.Reserve(), cidId = file_.Reserve(),
                  mapId = file_.Reserve();
        file_.WriteStream(fileId, {}, TrueTypeFromOutlines(outlines, face->design.ascent() * toFile,
                                                           face->design.descent() * toFile));
        std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox " +
                                 BoxArray(bounds) + " /ItalicAngle 0 /Ascent ";
        AppendPdfNumber(descriptor, face->design.ascent() * toThousand);
        descriptor += " /Descent ";
        // QRawFont gives descent as a positive distance below the baseline; PDF wants it negative.
        AppendPdfNumber(descriptor, -face->design.descent() * toThousand);
        descriptor += " /CapHeight ";
        AppendPdfNumber(descriptor, face->design.capHeight() * toThousand);
        descriptor += " /StemV 80 /FontFile2 " + Ref(fileId) + " >>";
        file_.Write(descriptorId, std::move(descriptor));
        file_.Write(cidId, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                               " /FontDescriptor " + Ref(descriptorId) + " /CIDToGIDMap /Identity /W " + widths + " >>");
        file_.WriteStream(mapId, {}, ToUnicodeMap(mapped));
        file_.Write(face->id, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H"
                              " /DescendantFonts [" + Ref(cidId) + "] /ToUnicode " + Ref(mapId) + " >>");
    }
}

} // namespace tessaly::print
