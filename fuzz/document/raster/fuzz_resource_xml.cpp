// libFuzzer target: the image resource's XML element reader. The input is parsed as an "Image"
// element, read, decoded, written and read again: the bytes must survive the second trip, and
// every failure must be one of the reader's own errors. The older compressed image element is
// read from the same input.
#include "document/raster/BitmapResource.h"
#include "document/raster/LegacyImage.h"
#include "document/raster/RasterError.h"
#include "document/storage/StorageError.h"
#include "document/storage/TdtpStorage.h"

using namespace tessaly::document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    pugi::xml_node image = doc.first_child();
    try {
        ReadLegacyCompressedImage(image); // older documents' compressed image element
    } catch (const ERasterError&) {
    }
    {
        // The element reader of pictures and backgrounds, which picks either form.
        TdtpBitmapResource either;
        try {
            LoadResourceElement(either, image);
            either.GetBitmap();
        } catch (const EResourceError&) {
        } catch (const StorageError&) {
        } catch (const ERasterError&) {
        }
    }
    TdtpStorage archive;
    archive.WriteStream("TMP0000001.jpg", QByteArray("\xff\xd8\xff", 3));
    TdtpBitmapResource resource;
    resource.SetArchive(&archive);
    try {
        resource.LoadFromXml(image);
    } catch (const EResourceError&) {
        return 0;
    } catch (const StorageError&) {
        return 0;
    } catch (const ERasterError&) {
        return 0; // an external file that is no picture
    }
    try {
        resource.GetBitmap();
    } catch (const ERasterError&) {
    }
    if (resource.Storage() == TdtpResourceStorage::External)
        return 0; // never writes files outside the run
    const QByteArray bytes = resource.Data();
    pugi::xml_document saved;
    const pugi::xml_node savedImage = SaveXmlTree(resource, "Image", saved);
    TdtpBitmapResource reloaded;
    reloaded.SetArchive(&archive);
    reloaded.LoadFromXml(savedImage);
    if (resource.Storage() != TdtpResourceStorage::None && reloaded.Data() != bytes)
        __builtin_trap();
    return 0;
}
