// The streaming XML writer: open elements on a stack, attributes held until the start tag ends,
// texts escaped as the storage format reads them back.
#include "document/storage/XmlStreamWriter.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace tessaly::document {

namespace {

// Written first in every text and followed by one line end, CRLF in readable form and LF in
// compact form.
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
// In readable form, binary text is split into chunks of this many characters, each on a line of
// its own.
constexpr size_t kBinaryLineLength = 76;
// A buffer that grew beyond 16 MiB is freed with its writer rather than kept as this thread's
// spare.
constexpr size_t kKeptBufferLimit = 16 * 1024 * 1024;

// The characters a text cannot hold as they are: & < > and the control characters but tab and LF.
constexpr auto kEscaped = [] {
    // Indexed by the byte as unsigned char. Bytes from 0x80 up stay false, so UTF-8 sequences pass
    // through unchanged.
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c)
        escaped[c] = c != '\t' && c != '\n';
    escaped['&'] = escaped['<'] = escaped['>'] = true;
    return escaped;
}();

// The text of the last writer of this thread, kept so that a page does not regrow (and page-fault)
// a fresh buffer on every save. A writer opened while another is busy starts with its own.
std::string& SpareBuffer()
{
    // One spare per thread, so writers on different threads never share it and need no lock.
    thread_local std::string spare;
    return spare;
}

// Called only with a non-null first child. The loop would also return true when there is none.
bool OnlyText(const pugi::xml_node& first)
{
    for (pugi::xml_node child = first; child; child = child.next_sibling())
        if (child.type() != pugi::node_pcdata)
            return false;
    return true;
}

} // namespace

// ---- XmlOut ----

XmlStreamWriter& XmlOut::Enter() const
{
    XmlStreamWriter& writer = *writer_;
    // The id tells this element apart from a later sibling at the same depth. For example, child A
    // (id 2, depth 1) is closed when B (id 3) opens at depth 1; A's handle then finds id 3 in that
    // slot and throws.
    if (depth_ >= writer.stack_.size() || writer.stack_[depth_].id != id_)
        throw std::logic_error("XML element written after it was finished");
    // Finishes every descendant still open, so writing into a parent always lands after its
    // children's end tags.
    writer.CloseDeeperThan(depth_);
    return writer;
}

XmlOut XmlOut::Element(std::string_view key) const
{
    XmlStreamWriter& writer = Enter();
    // Ends the start tag if it is still open. It marks this element as a block, so its end tag
    // goes on a line of its own.
    writer.StartContent(true);
    return writer.Open(key);
}

void XmlOut::Value(std::string_view key, std::string_view text) const
{
    XmlStreamWriter& writer = Enter();
    writer.StartContent(true);
    writer.NewLine(depth_ + 1);
    std::string& out = writer.out_;
    out += '<';
    out += key;
    // An empty text writes `<key/>` with no end tag.
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    writer.Text(text);
    out += "</";
    out += key;
    out += '>';
}

void XmlOut::Attribute(std::string_view name, std::string_view value) const
{
    Enter().AddAttribute(name, value, true);
}

void XmlOut::Binary(std::string_view text) const
{
    // Returns before Enter, so the start tag stays open: attributes can still be added, and an
    // otherwise empty element still closes as "/>".
    if (text.empty())
        return;
    XmlStreamWriter& writer = Enter();
    writer.StartContent(true);
    // In compact form the whole text stays on the current line.
    if (!writer.readable_) {
        writer.Text(text);
        return;
    }
    // For example, 200 characters become lines of 76, 76 and 48, each indented one level below the
    // element.
    for (size_t at = 0; at < text.size(); at += kBinaryLineLength) {
        writer.NewLine(depth_ + 1);
        writer.Text(text.substr(at, kBinaryLineLength));
    }
}

void XmlOut::CopyFrom(const pugi::xml_node& element) const
{
    Enter().Copy(*this, element, true);
}

// ---- XmlStreamWriter ----

XmlStreamWriter::XmlStreamWriter(XmlForm form)
    : readable_(form == XmlForm::Readable), out_(std::exchange(SpareBuffer(), std::string()))
{
    // The buffer taken from the spare may hold an earlier text. Clearing it keeps the capacity.
    // The exchange leaves the spare empty, so a second writer opened meanwhile starts with a fresh
    // string.
    out_.clear();
    out_ += kDeclaration;
    out_ += readable_ ? "\r\n" : "\n";
}

XmlStreamWriter::~XmlStreamWriter()
{
    std::string& spare = SpareBuffer();
    // Keeps whichever buffer is larger, unless it passed the limit.
    if (out_.capacity() > spare.capacity() && out_.capacity() <= kKeptBufferLimit)
        spare = std::move(out_);
}

XmlOut XmlStreamWriter::Root(std::string_view name)
{
    if (rootOpened_)
        throw std::logic_error("XML root element written twice");
    rootOpened_ = true;
    return Open(name);
}

void XmlStreamWriter::CopyRoot(const pugi::xml_node& element)
{
    // Attributes are copied without replacement, so repeated names in the source are written as
    // they are.
    Copy(Root(element.name()), element, false);
}

QByteArray XmlStreamWriter::Finish()
{
    // With no root opened, the text is only the declaration line. Otherwise the descendants are
    // closed first, then the root, then one trailing line end.
    if (!stack_.empty()) {
        CloseDeeperThan(0);
        CloseTop();
        out_ += readable_ ? "\r\n" : "\n";
    }
    return QByteArray(out_.data(), qsizetype(out_.size()));
}

XmlOut XmlStreamWriter::Open(std::string_view name)
{
    // The root (depth 0) gets no new line, since the declaration already ended its line.
    const size_t depth = stack_.size();
    if (depth > 0)
        NewLine(depth);
    out_ += '<';
    out_ += name;
    // All open names sit end to end in names_, each found by offset and size. Ids start at 1 and
    // grow with every element.
    stack_.push_back({++nextId_, names_.size(), name.size(), false});
    names_ += name;
    tagOpen_ = true;
    // Pending slots are reused rather than erased, so their strings keep their capacity.
    attributeCount_ = 0;
    return XmlOut(*this, nextId_, depth);
}

void XmlStreamWriter::CloseDeeperThan(size_t depth)
{
    // Leaves open the element at `depth` and its ancestors, depth + 1 elements in all.
    while (stack_.size() > depth + 1)
        CloseTop();
}

void XmlStreamWriter::CloseTop()
{
    const OpenElement top = stack_.back();
    // tagOpen_ can only belong to the innermost element. If it is still set, that element has no
    // content and closes as "/>" after its attributes.
    if (tagOpen_) {
        FlushAttributes();
        out_ += "/>";
        tagOpen_ = false;
    } else {
        // Only block elements put the end tag on its own line, indented at the element's depth. A
        // text-only element ends on the same line as its text.
        if (top.block)
            NewLine(stack_.size() - 1);
        out_ += "</";
        out_.append(names_, top.nameAt, top.nameSize);
        out_ += '>';
    }
    // Drops this element's name, which is always the last one in names_.
    names_.resize(top.nameAt);
    stack_.pop_back();
}

void XmlStreamWriter::StartContent(bool block)
{
    if (tagOpen_) {
        FlushAttributes();
        out_ += '>';
        tagOpen_ = false;
    }
    if (block)
        stack_.back().block = true;
}

void XmlStreamWriter::AddAttribute(std::string_view name, std::string_view value, bool replace)
{
    if (!tagOpen_)
        throw std::logic_error("XML attribute written after the element's content");
    // Linear search over the pending attributes only. A replaced attribute keeps its place, and
    // without `replace` a repeated name is appended again.
    for (size_t i = 0; replace && i < attributeCount_; ++i) {
        if (attributes_[i].name == name) {
            attributes_[i].value = value;
            return;
        }
    }
    // The vector grows only when every slot is in use.
    if (attributeCount_ == attributes_.size())
        attributes_.emplace_back();
    PendingAttribute& attribute = attributes_[attributeCount_++];
    attribute.name = name;
    attribute.value = value;
}

void XmlStreamWriter::FlushAttributes()
{
    // Attributes are written in the order they were first added.
    for (size_t i = 0; i < attributeCount_; ++i) {
        out_ += ' ';
        out_ += attributes_[i].name;
        out_ += '=';
        AttributeValue(attributes_[i].value);
    }
    attributeCount_ = 0;
}

void XmlStreamWriter::NewLine(size_t depth)
{
    if (!readable_)
        return;
    // Two spaces per level, so depth 3 gets a CRLF and six spaces.
    out_ += "\r\n";
    out_.append(depth * 2, ' ');
}

void XmlStreamWriter::CharacterReference(unsigned char c)
{
    out_ += "&#";
    // Written in decimal: CR (13) becomes "&#13;".
    out_ += std::to_string(c);
    out_ += ';';
}

// & < > become entities, control characters (CR above all) character references.
void XmlStreamWriter::Text(std::string_view text)
{
    // `plain` marks the start of the current run of unescaped bytes, so each run is appended in
    // one call.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kEscaped[c])
            continue;
        out_.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (c == '&') out_ += "&amp;";
        else if (c == '<') out_ += "&lt;";
        else if (c == '>') out_ += "&gt;";
        else CharacterReference(c);
    }
    // Appends the run after the last escaped byte, or the whole text when nothing needed escaping.
    out_.append(text.data() + plain, text.size() - plain);
}

// Double-quoted, single-quoted when the value holds a double quote.
void XmlStreamWriter::AttributeValue(std::string_view value)
{
    // For example, a"b is written as 'a"b'. Apostrophes are escaped only when the single quote is
    // the delimiter.
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out_ += quote;
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '&') out_ += "&amp;";
        else if (c == '<') out_ += "&lt;";
        else if (c == '>') out_ += "&gt;";
        else if (c == '\'' && quote == '\'') out_ += "&apos;";
        else if (c < 0x20) CharacterReference(c);
        else out_ += ch;
    }
    out_ += quote;
}

// Texts alone stay on the element's line; any other content puts each child on a line of its own.
// Comments and processing instructions are not part of the format. Attributes below the copied
// element are copied as they are, repeated names included.
void XmlStreamWriter::Copy(const XmlOut& into, const pugi::xml_node& element, bool replaceAttributes)
{
    // For CopyFrom, replaceAttributes is true, so copied attributes override ones already set.
    // Nested children are copied with false.
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        AddAttribute(attribute.name(), attribute.value(), replaceAttributes);
    const pugi::xml_node first = element.first_child();
    // With no children, the start tag stays open and later closes as "/>".
    if (!first)
        return;
    const bool onlyText = OnlyText(first);
    StartContent(!onlyText);
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_element:
            // Element opens the child after closing any earlier sibling.
            Copy(into.Element(child.name()), child, false);
            break;
        case pugi::node_cdata:
            // CDATA is written as binary text: escaped, and split into lines in readable form, not
            // as a CDATA section.
            into.Binary(child.value());
            break;
        case pugi::node_pcdata:
            // Called for its effect: it throws if `into` is finished and closes any child element
            // still open before the text is written.
            into.Enter();
            // In mixed content, each text run starts its own indented line.
            if (!onlyText)
                NewLine(into.depth_ + 1);
            Text(child.value());
            break;
        // Any other node type is dropped.
        default:
            break;
        }
    }
}

} // namespace tessaly::document
