// A PDF file of label sheets written page by page: a paint device to draw each sheet on with a
// QPainter, the fonts, pictures and transparency settings the pages share, and the page tree.
// Pages are handed to the file as soon as they are drawn, so memory holds one sheet at a time.
#pragma once

#include "print/PdfFonts.h"
#include "print/PdfObjectFile.h"

#include <QImage>
#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessaly::print {

class PdfPaintEngine;

class PdfDocument final : public QPaintDevice {
public:
    // Opens `fileName` for a document drawn at `dpi` device pixels per inch. Throws when the file
    // cannot be written.
    PdfDocument(const QString& fileName, int dpi, QString creator);
    // The same into `fd`, a new empty file open for writing, which the document takes over.
    PdfDocument(int fd, int dpi, QString creator);
    ~PdfDocument() override;

    // The next page, `sizeMm` large: paint on this device with a QPainter begun after this call;
    // ending the painter ends the page.
    void StartPage(QSizeF sizeMm);
    // Writes the shared resources, the page tree and the trailer and closes the file. Throws when
    // any part of it could not be written.
    void Finish();
    int PageCount() const { return int(pageIds_.size()); }

    QPaintEngine* paintEngine() const override;

    // For the paint engine: the finished page's content; the resource names of fonts, pictures
    // and opacities.
    void AddPage(std::string content);
    PdfFonts& Fonts() { return fonts_; }
    const std::string& ImageResource(const QImage& image, bool smooth);
    const std::string& OpacityResource(int alpha);
    int Dpi() const { return dpi_; }
    // Why the last page could not be added.
    const char* Failure() const { return failure_; }
    void SetFailure(const char* reason) noexcept;
    // The page in whole points, as printing systems keep paper sizes; its top left corner is the
    // sheet's.
    QSizeF PageSizePt() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    PdfObjectFile file_;
    PdfFonts fonts_;
    std::unique_ptr<PdfPaintEngine> engine_;
    int dpi_;
    QString creator_;
    QSizeF sizeMm_, sizePx_;
    int pagesId_, resourcesId_;
    std::vector<int> pageIds_;
    struct Resource {
        int id;
        std::string resource;   // its name in the pages' resource dictionary
    };
    // Each picture is written once: found again by its cache key, or by a hash of its size, format
    // and pixels when the same picture comes as another image.
    std::unordered_map<qint64, std::size_t> imagesByKey_;
    std::unordered_map<std::string, std::size_t> imagesByHash_;
    std::vector<Resource> images_;
    std::map<int, Resource> opacities_;   // by alpha
    char failure_[256] = "";   // fixed: it is set while memory may have run out
};

} // namespace tessaly::print
