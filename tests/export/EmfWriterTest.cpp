// The metafile read two ways: a small reader written here from the published record layout
// (header fields, record chain, the bitmap's pixels), and emf2svg-conv, an independent
// converter, whose SVG librsvg rasterises back to the same pixels.
#include "ExportTestSupport.h"

#include "export/EmfWriter.h"
#include "export/ExportError.h"

#include <QTemporaryDir>

namespace tessaly::exporting {
namespace {

std::uint32_t U32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(quint8(b[at])) | std::uint32_t(quint8(b[at + 1])) << 8 |
           std::uint32_t(quint8(b[at + 2])) << 16 | std::uint32_t(quint8(b[at + 3])) << 24;
}
std::int32_t I32(const QByteArray& b, qsizetype at) { return std::int32_t(U32(b, at)); }

struct EmfRecord {
    std::uint32_t type;
    qsizetype offset;
    std::uint32_t size;
};

// Walks the records: each has its type and size first; sizes are multiples of four and the
// last record is the end of file.
std::vector<EmfRecord> Records(const QByteArray& file)
{
    std::vector<EmfRecord> records;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const EmfRecord record{U32(file, at), at, U32(file, at + 4)};
        if (record.size < 8 || record.size % 4 != 0 || at + record.size > file.size()) {
            ADD_FAILURE() << "bad record size at " << at;
            break;
        }
        records.push_back(record);
        at += record.size;
    }
    EXPECT_EQ(at, file.size());
    return records;
}

// The picture a stretch-DIB record carries (24-bit, bottom-up rows padded to four bytes).
QImage DibPicture(const QByteArray& file, const EmfRecord& record)
{
    const qsizetype header = record.offset + U32(file, record.offset + 48);
    const qsizetype bits = record.offset + U32(file, record.offset + 56);
    const int width = I32(file, header + 4), height = I32(file, header + 8);
    EXPECT_EQ(U32(file, header + 12) >> 16, 24u);
    QImage image(width, height, QImage::Format_RGB32);
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        const qsizetype row = bits + qsizetype(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(quint8(file[row + 3 * x + 2]), quint8(file[row + 3 * x + 1]), quint8(file[row + 3 * x])));
    }
    return image;
}

QImage Picture()
{
    QImage image(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    image.setPixel(6, 2, qRgb(0, 0, 255));
    return image;
}

TEST(EmfWriter, HeaderBitmapAndEndRecords)
{
    const QImage picture = Picture();
    const QByteArray file = EncodeEmf(picture);
    const std::vector<EmfRecord> records = Records(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, 1u);     // header
    EXPECT_EQ(records[1].type, 81u);    // stretch DIB bits
    EXPECT_EQ(records[2].type, 14u);    // end of file
    EXPECT_EQ(U32(file, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(U32(file, 44), 0x10000u);
    EXPECT_EQ(U32(file, 48), std::uint32_t(file.size()));
    EXPECT_EQ(U32(file, 52), 3u);
    // Bounds in pixels and frame in hundredths of a millimetre at 96 per inch, both inclusive.
    EXPECT_EQ(I32(file, 16), 6);
    EXPECT_EQ(I32(file, 20), 2);
    EXPECT_EQ(I32(file, 32), 7 * 2540 / 96 - 1);
    EXPECT_EQ(I32(file, 36), 3 * 2540 / 96 - 1);
    // The bitmap is drawn at (0, 0) in its own size, copied as it is.
    const qsizetype dib = records[1].offset;
    EXPECT_EQ(I32(file, dib + 24), 0);
    EXPECT_EQ(I32(file, dib + 28), 0);
    EXPECT_EQ(I32(file, dib + 40), 7);
    EXPECT_EQ(I32(file, dib + 44), 3);
    EXPECT_EQ(U32(file, dib + 68), 0x00CC0020u);
    EXPECT_EQ(I32(file, dib + 72), 7);
    EXPECT_EQ(I32(file, dib + 76), 3);
    EXPECT_EQ(DibPicture(file, records[1]), picture);
    EXPECT_THROW(EncodeEmf(QImage()), ExportError);
}

TEST(EmfWriter, IndependentConverterDrawsTheSamePixels)
{
    QTemporaryDir folder;
    // Named ".wmf" as the export names it: the content is an enhanced metafile all the same.
    const QString emf = folder.filePath(QStringLiteral("picture.wmf"));
    const QString svg = folder.filePath(QStringLiteral("picture.svg"));
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 4; x < 36; x += 4)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    WriteEmf(emf, picture);
    const auto converted = test::Tool("/usr/bin/emf2svg-conv", {"-i", emf.toStdString(), "-o", svg.toStdString()});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    const QImage drawn = test::RasteriseSvg(svg, folder.filePath(QStringLiteral("picture.png")));
    // The converter sizes its page from the inclusive bounds as if they were exclusive, one pixel
    // short each way; the bitmap is drawn at (0, 0) in its own size, so every pixel shown matches.
    ASSERT_GE(drawn.width(), picture.width() - 1);
    ASSERT_GE(drawn.height(), picture.height() - 1);
    int differing = 0;
    for (int y = 0; y < picture.height() - 1; ++y)
        for (int x = 0; x < picture.width() - 1; ++x)
            differing += qGray(drawn.pixel(x, y)) / 128 != qGray(picture.pixel(x, y)) / 128;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace tessaly::exporting
