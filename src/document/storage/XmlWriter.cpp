// Printing a pugixml tree through the streaming writer, and reading XML as stored.
#include "document/storage/XmlWriter.h"

#include "document/storage/XmlStreamWriter.h"

#include <new>

namespace tessaly::document {

QByteArray WriteXml(const pugi::xml_node& root, XmlForm form)
{
    pugi::xml_node element = root;
    if (root.type() == pugi::node_document)
        element = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    XmlStreamWriter writer(form);
    if (element)
        writer.CopyRoot(element);
    return writer.Finish();
}

pugi::xml_parse_result ParseXml(pugi::xml_document& document, QByteArrayView bytes)
{
    const pugi::xml_parse_result parsed = document.load_buffer(
        bytes.data(), static_cast<size_t>(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    // Running out of memory says nothing about the bytes: it is not reported as a damaged file.
    if (parsed.status == pugi::status_out_of_memory)
        throw std::bad_alloc();
    return parsed;
}

} // namespace tessaly::document
