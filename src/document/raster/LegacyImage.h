// The compressed image element of older documents (read only): `CompressedSize`, `SourceSize`
// and a Base64 `Buffer` holding the ".hck" codec output of a BMP file split into four planes.
#pragma once

#include <QImage>

#include <pugixml.hpp>

namespace tessaly::document {

// The 32-bit bitmap held by the element; a null image when either size is 0. A damaged element
// raises ERasterError.
QImage ReadLegacyCompressedImage(const pugi::xml_node& element);

class TdtpBitmapResource;

// Reads a resource element (`Image`, `BackgroundImage`, `DefaultBgrImage`) into `resource`; one
// in the older compressed form (it has a `SourceSize` child) becomes a ".hck" bitmap that is
// written in the current form on the next save.
void LoadResourceElement(TdtpBitmapResource& resource, const pugi::xml_node& element);

} // namespace tessaly::document
