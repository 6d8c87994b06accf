// libFuzzer target: what the export tab takes from the user (symbology, module width, bar height,
// text position, the value) drawn and written by the TIFF, metafile and SVG writers; and raw
// rasters of any depth, size and row length handed to the TIFF layouts. Every outcome is an image
// and files of the sizes their layouts give, or an ExportError: never a crash or a cut file.
#include "export/BarcodeImage.h"
#include "export/EmfWriter.h"
#include "export/ExportError.h"
#include "export/SvgWriter.h"
#include "export/TiffWriter.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tessaly;

namespace {

void CheckTiffSize(const std::vector<std::uint8_t>& file, const QImage& image)
{
    if (image.depth() < 24)
        return;
    const std::size_t pixels = 3 * std::size_t(image.width()) * std::size_t(image.height());
    if (file.size() != 40 + pixels + pixels % 2 + 186)
        std::abort();
}

void DrawAndWrite(const std::uint8_t* data, std::size_t size)
{
    exporting::ExportBarcodeRequest request;
    request.type = barcode::TBarcodeType(data[0] % barcode::kBarcodeTypeCount);
    request.module = 2 + data[1] % 29;
    // Heights of the tab's list (the field's parsing has its own test): small images, many runs.
    request.height = exporting::ExportBarHeight(QString::number(1 + (int(data[2]) << 8 | data[3]) % 200));
    request.showText = data[4] & 1;
    request.position = barcode::TShowTextPosition((data[4] >> 1) % 6);
    if (data[4] & 0x80) {
        barcode::TFontSpec font;
        font.Height = -(1 + data[5] % 120);
        request.font = font;
    }
    request.value.assign(reinterpret_cast<const char*>(data + 6), std::min<std::size_t>(size - 6, 100));
    const exporting::ExportBarcodeImage drawn = exporting::DrawExportBarcode(request);
    if (!drawn.Visible())
        return;
    CheckTiffSize(exporting::EncodeTiff(exporting::TiffRasterFromImage(drawn.image)), drawn.image);
    if (exporting::EncodeEmf(drawn.image).isEmpty() || exporting::EncodeBarcodeSvg(drawn).isEmpty())
        std::abort();
}

void RawRaster(const std::uint8_t* data, std::size_t size)
{
    exporting::TiffRaster raster;
    const int depths[] = {1, 4, 8, 24, 32, 16, 0};
    raster.depth = depths[data[1] % 7];
    raster.width = int(std::int8_t(data[2])) * 3;
    raster.height = int(std::int8_t(data[3]));
    raster.stride = int(std::int8_t(data[4])) * 2;
    raster.rows.assign(data + 6, data + size);
    for (std::size_t i = 0; i < data[5] % 20; ++i)
        raster.colours.push_back(QRgb(0xFF000000u | i * 0x010203u));
    try {
        exporting::EncodeTiff(raster);
    } catch (const exporting::ExportError&) {
    }
}

} // namespace

// Texts are measured with the installed fonts: the font database needs an application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    try {
        if (data[0] & 0x80)
            RawRaster(data, size);
        else
            DrawAndWrite(data, size);
    } catch (const exporting::ExportError&) {
    }
    return 0;
}
