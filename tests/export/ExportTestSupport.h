// Shared helpers of the export tests: readers independent of the writers (libtiff, ZXing, and
// the command-line tools rsvg-convert and emf2svg-conv) and a scratch folder.
#pragma once

#define ZX_USE_UTF8 1
#include "support/Command.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <string>

namespace tessaly::exporting::test {

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What ZXing reads in `image` as `format`, or "<not decoded>".
inline std::string Decode(const QImage& image, ZXing::BarcodeFormat format)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryRotate(false);
    hints.setTryCode39ExtendedMode(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string("<not decoded>");
}

// The TIFF file's first image as libtiff reads it (null when libtiff refuses the file).
inline QImage ReadTiff(const QString& path)
{
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return {};
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    const bool read = width > 0 && height > 0 &&
        TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<std::uint32_t*>(image.bits()),
                                  ORIENTATION_TOPLEFT, 0);
    TIFFClose(tiff);
    return read ? image : QImage();
}

// Runs a tool; a tool that is not installed fails the test that needs it.
inline testsupport::CommandResult Tool(const std::string& program, const std::vector<std::string>& arguments)
{
    const testsupport::CommandResult result = testsupport::RunCommand(program, arguments, std::chrono::seconds(60));
    EXPECT_TRUE(result.finished) << program << " did not run";
    return result;
}

// An SVG file rasterised by librsvg at its own size.
inline QImage RasteriseSvg(const QString& svg, const QString& png)
{
    const auto result = Tool("/usr/bin/rsvg-convert", {"-o", png.toStdString(), svg.toStdString()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return QImage(png);
}

} // namespace tessaly::exporting::test
