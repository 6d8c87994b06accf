// Writing storage XML straight as text, element after element in document order, with the exact
// bytes of the readable and compact forms (the same bytes WriteXml prints for the equivalent tree).
#pragma once

#include "document/storage/XmlWriter.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::document {

class XmlStreamWriter;

// An element being written. Writing into it first finishes the elements opened inside it since,
// so every element is complete before its next sibling starts. Writing into an element that is
// already finished is a programming error (std::logic_error).
class XmlOut {
public:
    // Appends an empty child element (a container such as "Font", "Anchors", "Shape").
    XmlOut Element(std::string_view key) const;
    // Appends the child element `key` holding `text` (`<key/>` when the text is empty).
    void Value(std::string_view key, std::string_view text) const;
    // Sets an attribute, replacing the value of one of that name; only before any content.
    void Attribute(std::string_view name, std::string_view value) const;
    // Binary text (Base64 or BinHex): plain text, in readable form broken before every 76 characters.
    void Binary(std::string_view text) const;
    // The attributes (replacing those of the same name) and the content of a kept element.
    void CopyFrom(const pugi::xml_node& element) const;

private:
    friend class XmlStreamWriter;
    XmlOut(XmlStreamWriter& writer, std::uint32_t id, std::size_t depth)
        : writer_(&writer), id_(id), depth_(depth)
    {
    }
    XmlStreamWriter& Enter() const;

    XmlStreamWriter* writer_;
    std::uint32_t id_;
    std::size_t depth_;
};

// Owns the text: the declaration, then one root element.
class XmlStreamWriter {
public:
    explicit XmlStreamWriter(XmlForm form);
    ~XmlStreamWriter();
    XmlStreamWriter(const XmlStreamWriter&) = delete;
    XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

    // Opens the root element (once).
    XmlOut Root(std::string_view name);
    // Writes a whole element as the root.
    void CopyRoot(const pugi::xml_node& element);
    // Finishes every open element and returns the whole text.
    QByteArray Finish();

private:
    friend class XmlOut;
    struct OpenElement {
        std::uint32_t id;
        std::size_t nameAt;   // in names_
        std::size_t nameSize;
        bool block;           // holds elements or binary text: the end tag goes on a line of its own
    };
    struct PendingAttribute {
        std::string name;
        std::string value;
    };

    void CloseDeeperThan(std::size_t depth);
    void CloseTop();
    void StartContent(bool block);
    void AddAttribute(std::string_view name, std::string_view value, bool replace);
    void FlushAttributes();
    XmlOut Open(std::string_view name);
    void NewLine(std::size_t depth);
    void Text(std::string_view text);
    void AttributeValue(std::string_view value);
    void CharacterReference(unsigned char c);
    void Copy(const XmlOut& into, const pugi::xml_node& element, bool replaceAttributes);

    bool readable_;
    std::string out_;
    std::string names_;
    std::vector<OpenElement> stack_;
    std::vector<PendingAttribute> attributes_;
    std::size_t attributeCount_ = 0;
    bool tagOpen_ = false;   // the start tag of the innermost element still takes attributes
    bool rootOpened_ = false;
    std::uint32_t nextId_ = 0;
};

// The text of `object.SaveToXml(element)` written under the root element `root`.
template <class Object>
QByteArray SaveXmlText(Object& object, std::string_view root, XmlForm form)
{
    XmlStreamWriter writer(form);
    object.SaveToXml(writer.Root(root));
    return writer.Finish();
}

// The same read into `xml` (compact form): its root element, for a copy read back at once.
template <class Object>
pugi::xml_node SaveXmlTree(Object& object, std::string_view root, pugi::xml_document& xml)
{
    ParseXml(xml, SaveXmlText(object, root, XmlForm::Compact));
    return xml.document_element();
}

} // namespace tessaly::document
