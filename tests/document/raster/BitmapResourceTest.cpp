// Image resources: a file's bytes kept unchanged in each storage place and read back, bitmaps set
// in code stored as ".hck", damaged embedded data refused or cut to the bytes present, and an
// undecodable picture leaving no bitmap.
#include "document/raster/BitmapResource.h"
#include "document/raster/RasterError.h"
#include "document/raster/RasterRegistry.h"
#include "document/storage/StorageError.h"
#include "document/storage/TdtpStorage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace tessaly::document {
namespace {

// A solid-colour image encoded with the project's own JPEG writer, giving real decodable bytes of
// a known size.
QByteArray JpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(30, 160, 90));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The ".jpg" extension selects the encoding.
    SaveBitmapToStream(&buffer, ".jpg", image);
    return buffer.data();
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

std::string SaveXml(TdtpBitmapResource& resource, pugi::xml_document& doc)
{
    // SaveXmlTree adds an "Image" node to doc. The caller keeps doc, so it can load from that node
    // afterwards.
    const pugi::xml_node node = SaveXmlTree(resource, "Image", doc);
    std::ostringstream text;
    // format_raw prints no whitespace between elements, so the adjacent-tag strings searched for
    // below can match.
    node.print(text, "", pugi::format_raw);
    return text.str();
}

TEST(BitmapResource, EmbeddedFileBytesSurviveSaveAndReload)
{
    QTemporaryDir dir;
    const QByteArray jpeg = JpegBytes(48, 24);
    TdtpBitmapResource resource;
    int newData = 0;
    // Counts OnNewData calls; a single load fires it exactly once.
    resource.OnNewData = [&] { ++newData; };
    // The upper-case extension ".JPG" is still accepted.
    resource.LoadFromFile(WriteFile(dir, "photo.JPG", jpeg));
    EXPECT_EQ(newData, 1);
    // The file's bytes are kept as they are, not re-encoded.
    EXPECT_EQ(resource.Data(), jpeg);

    pugi::xml_document doc;
    const std::string xml = SaveXml(resource, doc);
    // The Data element directly follows ClassName in the saved form.
    EXPECT_NE(xml.find("<ClassName>TdtpBitmapResource</ClassName><Data><Size>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Storage>Embedded</Storage>"), std::string::npos);
    // With the file gone, the reload below can only use the embedded bytes.
    QFile::remove(dir.filePath("photo.JPG")); // embedded: the file is no longer needed

    TdtpBitmapResource reloaded;
    reloaded.LoadFromXml(doc.child("Image"));
    EXPECT_EQ(reloaded.Data(), jpeg);
    ASSERT_NE(reloaded.GetBitmap(), nullptr);
    EXPECT_EQ(reloaded.GetBitmap()->size(), QSize(48, 24));
}

TEST(BitmapResource, EmbeddedSizeIsCheckedAgainstTheBytesPresent)
{
    const struct {
        const char* xml;
        // The XML for each case goes inside an Image element with FileName ".bmp".
        int bytes;       // -1: a load error
    } cases[] = {
        {"<Data><Size>3</Size><Filter>Base64</Filter><Buffer>QUJDREVG</Buffer></Data>", 3},
        {"<Data><Size>1000</Size><Filter>Base64</Filter><Buffer>QUJD</Buffer></Data>", 3},
        {"<Data><Size>0</Size><Buffer>QUJD</Buffer></Data>", 0},
        {"<Data><Buffer>QUJD</Buffer></Data>", 0},
        {"<Data><Size>-4</Size><Buffer>QUJD</Buffer></Data>", -1},
        {"<Data><Size>2</Size><Filter>BinHex</Filter><Buffer>41424344</Buffer></Data>", 2},
        {"<Data><Size>2</Size><Filter>Zip</Filter><Buffer>QUJD</Buffer></Data>", -1},
    };
    // The cases cover these rules: a Size larger than the buffer is cut to the bytes present, and
    // a smaller one cuts the data. A zero or absent Size gives no data. A negative Size or an
    // unrecognised Filter throws.
    for (const auto& c : cases) {
        pugi::xml_document doc;
        doc.load_string((std::string("<Image>") + c.xml + "<FileName>.bmp</FileName></Image>").c_str());
        TdtpBitmapResource resource;
        // A throw in a case that expects bytes still fails, through the EXPECT on c.bytes.
        try {
            resource.LoadFromXml(doc.child("Image"));
            EXPECT_EQ(resource.Data().size(), c.bytes) << c.xml;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(c.bytes, -1) << c.xml << ": " << error.what();
        }
    }
}

TEST(BitmapResource, UndecodablePictureLeavesNoBitmap)
{
    pugi::xml_document doc;
    // Four bytes under a .jpg name that do not decode as a picture.
    doc.load_string("<Image><Data><Size>4</Size><Buffer>/9j/AA==</Buffer></Data>"
                    "<FileName>x.jpg</FileName></Image>");
    TdtpBitmapResource resource;
    resource.LoadFromXml(doc.child("Image"));
    // The failed decode throws, and afterwards HasBitmap shows that no bitmap was kept.
    EXPECT_THROW(resource.GetBitmap(), ERasterError);
    EXPECT_FALSE(resource.HasBitmap());
}

TEST(BitmapResource, BitmapsSetInCodeAreStoredAsHck)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    TdtpBitmapResource resource;
    // A bitmap set in code has no file, so it is stored as ".hck" data that begins with "HCK" and
    // a zero byte.
    resource.SetBitmap(&image);
    EXPECT_EQ(resource.FileName, ".hck");
    EXPECT_EQ(resource.Data().left(4), QByteArray("HCK\0", 4));
    pugi::xml_document doc;
    SaveXml(resource, doc);
    TdtpBitmapResource reloaded;
    reloaded.LoadFromXml(doc.child("Image"));
    ASSERT_NE(reloaded.GetBitmap(), nullptr);
    // Equal after reload, including the low alpha value of 4.
    EXPECT_EQ(*reloaded.GetBitmap(), image);
    // A null bitmap clears the data.
    resource.SetBitmap(nullptr);
    EXPECT_TRUE(resource.Data().isEmpty());
}

TEST(BitmapResource, ArchiveStreamsAreWrittenAtOnceAndNeverShared)
{
    QTemporaryDir dir;
    const QByteArray jpeg = JpegBytes(8, 8);
    TdtpStorage archive;
    TdtpBitmapResource resource;
    // The archive and the storage are set before the load, so LoadFromFile writes the stream
    // straight away.
    resource.SetArchive(&archive);
    resource.SetStorage(TdtpResourceStorage::Archive);
    resource.LoadFromFile(WriteFile(dir, "p.jpeg", jpeg));
    QStringList names;
    resource.ListArchiveStreams(names);
    ASSERT_EQ(names.size(), 1);
    // The stream holds the file's bytes unchanged.
    EXPECT_EQ(archive.ReadStream(names[0]), jpeg);

    TdtpBitmapResource copy;
    copy.SetArchive(&archive);
    // Assign and Flush give the copy a stream of its own under a different name, holding the same
    // bytes.
    copy.Assign(resource);
    copy.Flush();
    QStringList copyNames;
    copy.ListArchiveStreams(copyNames);
    ASSERT_EQ(copyNames.size(), 1);
    EXPECT_NE(copyNames[0], names[0]);
    EXPECT_EQ(archive.ReadStream(copyNames[0]), jpeg);
    // The old name matches without regard to case: the upper-cased name still renames the stream.
    copy.RenameArchiveStream(copyNames[0].toUpper(), "fresh.jpeg");
    EXPECT_EQ(copy.ArchiveName, "fresh.jpeg");

    pugi::xml_document doc;
    SaveXml(resource, doc);
    TdtpBitmapResource reloaded;
    reloaded.SetArchive(&archive);
    // The reload reads the bytes from the archive stream named in the saved XML.
    reloaded.LoadFromXml(doc.child("Image"));
    EXPECT_EQ(reloaded.Data(), jpeg);
    // Once the stream is deleted, loading the same XML gives no bitmap rather than an error.
    archive.DeleteStream(names[0]);
    TdtpBitmapResource missing;
    missing.SetArchive(&archive);
    missing.LoadFromXml(doc.child("Image"));
    EXPECT_EQ(missing.GetBitmap(), nullptr); // a missing stream is an empty image
}

TEST(BitmapResource, MissingFiles)
{
    TdtpBitmapResource resource;
    try {
        resource.LoadFromFile("/nonexistent/x.jpg");
        FAIL();
    } catch (const EResourceError& error) {
        // The message names the missing path.
        EXPECT_STREQ(error.what(), "File does not exist: /nonexistent/x.jpg");
    }
    pugi::xml_document doc;
    doc.load_string("<Image><FileName>/nonexistent/y.bmp</FileName><Storage>External</Storage></Image>");
    // A missing external file is no load error: the storage kind is kept and there is no bitmap.
    resource.LoadFromXml(doc.child("Image"));
    EXPECT_EQ(resource.Storage(), TdtpResourceStorage::External);
    EXPECT_EQ(resource.GetBitmap(), nullptr);

    // A folder is no picture file: an empty image, and no file to load.
    QTemporaryDir dir;
    doc.reset();
    // A folder's path given as the external file.
    doc.load_string(("<Image><FileName>" + dir.path().toStdString() + "</FileName><Storage>External</Storage></Image>").c_str());
    resource.LoadFromXml(doc.child("Image"));
    EXPECT_EQ(resource.GetBitmap(), nullptr);
    // Loading the folder directly as a file throws.
    EXPECT_THROW(resource.LoadFromFile(dir.path()), EResourceError);
}

} // namespace
} // namespace tessaly::document
