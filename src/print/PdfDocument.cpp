// Pages, pictures, opacities and the page tree of a PDF file of label sheets.
#include "print/PdfDocument.h"

#include "print/PdfPaintEngine.h"

#include <QDateTime>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

namespace tessaly::print {

namespace {

// Writes label sheets as a PDF through a QPaintDevice whose PdfPaintEngine draws each page.
// StartPage sets the size that metric reports, and AddPage writes a page's content stream and page
// object. ImageResource and OpacityResource write each picture or opacity level once and return
// its resource name. Finish writes the one resource dictionary all pages share, then the page
// tree, the catalog and the info. The page-tree and resource ids are reserved in the constructor,
// so pages can point to them before they are written.
constexpr double kPointsPerMm = 72.0 / 25.4;

std::string Ref(int id)
{
    // An indirect reference to generation 0, for example 5 gives "5 0 R".
    return std::to_string(id) + " 0 R";
}

// A PDF text string of Latin-1 characters, others replaced.
std::string TextString(const QString& text)
{
    std::string out = "(";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Parentheses and backslashes are escaped so they cannot end the string early.
        if (u == '(' || u == ')' || u == '\\')
            out += '\\';
        // Only printable ASCII from 32 to 126 is kept, and every other character, accented letters
        // included, becomes '?'.
        out += (u >= 32 && u < 127) ? char(u) : '?';
    }
    return out + ')';
}

// The picture's pixels as 8-bit samples: colour (or grey) and, when some pixel is not opaque, alpha.
struct Samples {
    std::string colour, alpha;
    bool grey = false;
};

Samples SamplesOf(const QImage& image)
{
    Samples samples;
    const bool translucent = image.hasAlphaChannel();
    // Grey output is chosen only for a picture with no alpha channel whose pixels are all grey,
    // and then one sample per pixel is taken from the red channel.
    samples.grey = !translucent && image.allGray();
    const QImage pixels = image.convertToFormat(translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const std::size_t count = std::size_t(pixels.width()) * std::size_t(pixels.height());
    samples.colour.reserve(samples.grey ? count : 3 * count);
    bool opaque = true;
    if (translucent)
        samples.alpha.reserve(count);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = row[x];
            if (samples.grey) {
                samples.colour += char(qRed(p));
                continue;
            }
            samples.colour += char(qRed(p));
            samples.colour += char(qGreen(p));
            samples.colour += char(qBlue(p));
            if (translucent) {
                samples.alpha += char(qAlpha(p));
                // This records whether every pixel is fully opaque, so an alpha channel with
                // nothing to mask can be dropped.
                opaque = opaque && qAlpha(p) == 255;
            }
        }
    }
    // An empty alpha string tells ImageResource to write no SMask.
    if (opaque)
        samples.alpha.clear();
    return samples;
}

} // namespace

PdfDocument::PdfDocument(const QString& fileName, int dpi, QString creator)
    : PdfDocument(PdfObjectFile::OpenForWriting(fileName), dpi, std::move(creator))
{
}

PdfDocument::PdfDocument(int fd, int dpi, QString creator)
    : file_(fd), fonts_(file_), engine_(std::make_unique<PdfPaintEngine>(*this)), dpi_(dpi),
      creator_(std::move(creator)), pagesId_(file_.Reserve()), resourcesId_(file_.Reserve())
{
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::SetFailure(const char* reason) noexcept
{
    // snprintf cuts the reason to fit the buffer and always ends it with a NUL.
    std::snprintf(failure_, sizeof failure_, "%s", reason);
}

QPaintEngine* PdfDocument::paintEngine() const
{
    return engine_.get();
}

void PdfDocument::StartPage(QSizeF sizeMm)
{
    sizeMm_ = sizeMm;
    // The pixel size comes from the dpi, for example 100 mm at 300 dpi gives 1181.1 px, which
    // metric rounds to 1181.
    sizePx_ = sizeMm * (dpi_ / 25.4);
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return int(std::lround(sizePx_.width()));
    case PdmHeight:
        return int(std::lround(sizePx_.height()));
    case PdmWidthMM:
        return int(std::lround(sizeMm_.width()));
    case PdmHeightMM:
        return int(std::lround(sizeMm_.height()));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

QSizeF PdfDocument::PageSizePt() const
{
    // Points are rounded to whole numbers, for example 210 mm gives 595.28 pt, which becomes 595.
    return QSizeF(std::round(sizeMm_.width() * kPointsPerMm), std::round(sizeMm_.height() * kPointsPerMm));
}

void PdfDocument::AddPage(std::string content)
{
    const int pageId = file_.Reserve(), contentId = file_.Reserve();
    file_.WriteStream(contentId, {}, std::move(content));
    // Every page points to the same reserved resource dictionary, which Finish fills in.
    std::string page = "<< /Type /Page /Parent " + Ref(pagesId_) + " /MediaBox [0 0 ";
    AppendPdfNumber(page, PageSizePt().width());
    page += ' ';
    AppendPdfNumber(page, PageSizePt().height());
    page += "] /Resources " + Ref(resourcesId_) + " /Contents " + Ref(contentId) + " >>";
    file_.Write(pageId, std::move(page));
    pageIds_.push_back(pageId);
}

const std::string& PdfDocument::ImageResource(const QImage& image, bool smooth)
{
    // The lookup tries the QImage cache key first and the content hash second, so equal pixels
    // held in different QImage objects share one XObject.
    const auto byKey = imagesByKey_.find(image.cacheKey());
    if (byKey != imagesByKey_.end())
        return images_[byKey->second].resource;
    // The key joins width, height, format, the smooth flag and a hash of the raw bytes, so the
    // same pixels drawn smooth and unsmoothed get separate objects.
    std::string hash = std::to_string(image.width()) + 'x' + std::to_string(image.height()) + ':' +
                       std::to_string(int(image.format())) + ':' + (smooth ? "s" : "") +
                       std::to_string(std::hash<std::string_view>{}(std::string_view(
                           reinterpret_cast<const char*>(image.constBits()), std::size_t(image.sizeInBytes()))));
    const auto byHash = imagesByHash_.find(hash);
    if (byHash != imagesByHash_.end()) {
        // The cache key is remembered so the next lookup of this QImage skips hashing.
        imagesByKey_.emplace(image.cacheKey(), byHash->second);
        return images_[byHash->second].resource;
    }
    Samples samples = SamplesOf(image);
    const int id = file_.Reserve();
    std::string dictionary = " /Type /XObject /Subtype /Image /Width " + std::to_string(image.width()) + " /Height " +
                             std::to_string(image.height()) + " /BitsPerComponent 8 /ColorSpace " +
                             (samples.grey ? "/DeviceGray" : "/DeviceRGB");
    if (smooth)
        dictionary += " /Interpolate true";
    if (!samples.alpha.empty()) {
        // Alpha goes out as a separate grey image, linked to the colour image as its soft mask.
        const int maskId = file_.Reserve();
        file_.WriteStream(maskId,
                          " /Type /XObject /Subtype /Image /Width " + std::to_string(image.width()) + " /Height " +
                              std::to_string(image.height()) + " /BitsPerComponent 8 /ColorSpace /DeviceGray",
                          std::move(samples.alpha));
        dictionary += " /SMask " + Ref(maskId);
    }
    file_.WriteStream(id, std::move(dictionary), std::move(samples.colour));
    // Resource names follow the order of creation: /Im1, /Im2 and so on.
    images_.push_back({id, "/Im" + std::to_string(images_.size() + 1)});
    imagesByKey_.emplace(image.cacheKey(), images_.size() - 1);
    imagesByHash_.emplace(std::move(hash), images_.size() - 1);
    return images_.back().resource;
}

const std::string& PdfDocument::OpacityResource(int alpha)
{
    // Levels are clamped before the lookup, so an out-of-range value reuses the state of 0 or 255.
    alpha = std::clamp(alpha, 0, 255);
    auto found = opacities_.find(alpha);
    if (found == opacities_.end()) {
        const int id = file_.Reserve();
        std::string state = "<< /Type /ExtGState /ca ";
        // Fill and stroke opacity both take alpha / 255, for example 128 gives 128/255.
        AppendPdfNumber(state, alpha / 255.0);
        state += " /CA ";
        AppendPdfNumber(state, alpha / 255.0);
        file_.Write(id, state + " >>");
        found = opacities_.emplace(alpha, Resource{id, "/GA" + std::to_string(alpha)}).first;
    }
    return found->second.resource;
}

void PdfDocument::Finish()
{
    // The fonts are finished before their resource entries are added to the dictionary.
    fonts_.Finish();
    std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << ";
    fonts_.AppendResources(resources);
    resources += ">> /XObject << ";
    for (const Resource& image : images_)
        resources += image.resource + ' ' + Ref(image.id) + ' ';
    resources += ">> /ExtGState << ";
    for (const auto& [alpha, state] : opacities_)
        resources += state.resource + ' ' + Ref(state.id) + ' ';
    resources += ">> >>";
    file_.Write(resourcesId_, std::move(resources));

    // Count is the number of pages AddPage wrote, in their order.
    std::string pages = "<< /Type /Pages /Count " + std::to_string(pageIds_.size()) + " /Kids [";
    for (const int id : pageIds_)
        pages += Ref(id) + ' ';
    pages += "] >>";
    file_.Write(pagesId_, std::move(pages));
    const int catalogId = file_.Reserve(), infoId = file_.Reserve();
    file_.Write(catalogId, "<< /Type /Catalog /Pages " + Ref(pagesId_) + " >>");
    // The date is in UTC, hence the Z after it.
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    file_.Write(infoId, "<< /Creator " + TextString(creator_) + " /Producer " + TextString(creator_) +
                            " /CreationDate (D:" + now.toStdString() + "Z) >>");
    // The catalog and info ids go to file_.Finish last, once every object is written.
    file_.Finish(catalogId, infoId);
}

} // namespace tessaly::print
