/*
 * Keeps one list of raster formats, built on first use, where each entry pairs a class name,
 * description, extension list and flags with a factory. Lookups use the lower-cased extension plus
 * a trailing ';', and the first matching entry wins. Loading creates a fresh reader, copies the
 * entry's flags into it, lets it check the stream and hands it the stream. Saving takes the first
 * entry with rfSaveChoice for the extension. Registering a class name that is already there
 * replaces that entry where it stands.
 */
#include "document/raster/RasterRegistry.h"

#include "document/raster/HckGraphic.h"
#include "document/raster/HckImage.h"
#include "document/raster/RasterFormats.h"

#include <QIODevice>
#include <QStringList>

namespace tessaly::document {

namespace {

// The factory builds a new default-constructed reader on each call, so every load or save works on
// its own instance with fresh size and byte fields.
template <typename Raster>
TdtpRasterFormat Entry(const char* className, const char* description, const char* extensions,
                       std::uint16_t flags)
{
    return {className, description, extensions, flags, [] { return std::make_unique<Raster>(); }};
}

std::vector<TdtpRasterFormat>& Registry()
{
    // This runs on every call, before the static list; the list itself is built only once. Each of
    // the three flag values includes rfOpenDialog (2) and rfSaveChoice (8), so all three start out
    // in the open filter and as save choices.
    RegisterHckGraphic(); // the platform's picture objects read ".hck" as soon as the formats exist
    static std::vector<TdtpRasterFormat> formats{
        Entry<TdtpBmpFormat>("TdtpBmpFormat", "Windows Bitmap", ".bmp;.dib;", 15),
        Entry<TdtpJpgFormat>("TdtpJpgFormat", "JPEG images", ".jpg;.jp;.jpeg;", 3615),
        Entry<THckImage>("THckImage", "HCK Image", ".hck;", 111),
    };
    return formats;
}

// The instance for `extension`, checked against the stream when it has one to offer.
std::unique_ptr<TdtpRaster> ChooseRaster(QIODevice* stream, const QString& extension)
{
    // FindRasterFormat applies LowerExtension first, so a full file name works as well as a bare
    // extension.
    const TdtpRasterFormat* format = FindRasterFormat(extension);
    if (!format)
        return nullptr;
    std::unique_ptr<TdtpRaster> raster = format->Create();
    raster->Flags = format->Flags;
    // CheckFormat(nullptr) is tried first. A format that accepts with no stream, as the base does,
    // is taken without reading anything. Only a format that refuses gets to inspect the real
    // stream.
    if (!raster->CheckFormat(nullptr) && !raster->CheckFormat(stream))
        return nullptr;
    return raster;
}

} // namespace

const std::vector<TdtpRasterFormat>& RasterFormats()
{
    return Registry();
}

void RegisterRasterFormat(TdtpRasterFormat format)
{
    // Replacing in place keeps the entry's position, so first-match order is unchanged. A new
    // class is appended and wins only the extensions that no earlier entry lists.
    for (TdtpRasterFormat& entry : Registry())
        if (entry.ClassName == format.ClassName) {
            entry = std::move(format);
            return;
        }
    Registry().push_back(std::move(format));
}

QString LowerExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // A dot before the last '/' belongs to a directory, so "a.dir/file" has no extension.
    // Otherwise the dot is kept: "Photo.JPG" gives ".jpg".
    if (dot < 0 || dot < slash)
        return {};
    return fileName.mid(dot).toLower();
}

const TdtpRasterFormat* FindRasterFormat(const QString& fileName)
{
    const QString extension = LowerExtension(fileName);
    if (extension.isEmpty())
        return nullptr;
    // The ';' forces a whole-entry match: ".jpe;" is not found inside ".jpg;.jp;.jpeg;".
    const QString key = extension + QLatin1Char(';');
    for (const TdtpRasterFormat& entry : Registry())
        if (entry.Extensions.contains(key))
            return &entry;
    return nullptr;
}

std::uint16_t RasterFormatFlags(const QString& className)
{
    for (const TdtpRasterFormat& entry : Registry())
        if (entry.ClassName == className)
            return entry.Flags;
    // No entry with this class name gives 0.
    return 0;
}

QString GraphicFilter()
{
    QStringList allPatterns;
    QStringList entries;
    for (const TdtpRasterFormat& entry : Registry()) {
        if (!(entry.Flags & rfOpenDialog))
            continue;
        QStringList patterns;
        for (const QString& extension : entry.Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << QLatin1Char('*') + extension;
        const QString list = patterns.join(QLatin1Char(';'));
        // For an entry listing ".bmp;.dib;" this adds "Windows Bitmap (*.bmp;*.dib)|*.bmp;*.dib",
        // and the same pattern list also joins the combined first filter.
        entries << QStringLiteral("%1 (%2)|%3").arg(entry.Description, list, list);
        allPatterns << list;
    }
    return QStringLiteral("Graphic formats|%1|%2|All Formats (*.*)|*.*")
        .arg(allPatterns.join(QLatin1Char(';')), entries.join(QLatin1Char('|')));
}

void LoadBitmapFromStream(QIODevice* stream, const QString& extension, QImage& bitmap, int pageIndex,
                          QSize requestedSize)
{
    // The null check comes before the format lookup, so a missing stream is reported even when the
    // extension is unknown.
    if (!stream)
        throw ERasterError("Stream to read/write is unassigned");
    std::unique_ptr<TdtpRaster> raster = ChooseRaster(stream, extension);
    if (!raster)
        throw ERasterError(QStringLiteral("Unknown raster format \"%1\"").arg(extension).toStdString());
    // A size whose width × height is zero or negative falls back to DefaultRequestedSize. The
    // product is taken in 64 bits so two large sides cannot overflow.
    if (qint64(requestedSize.width()) * requestedSize.height() <= 0)
        requestedSize = DefaultRequestedSize;
    raster->LoadFromStream(stream, bitmap, pageIndex, requestedSize);
}

void SaveBitmapToStream(QIODevice* stream, const QString& extension, const QImage& bitmap)
{
    // An empty extension matches no entry and ends in the "Cannot save format" error. No
    // CheckFormat is made before writing.
    const QString lower = LowerExtension(extension);
    for (const TdtpRasterFormat& entry : Registry())
        if ((entry.Flags & rfSaveChoice) && !lower.isEmpty() && entry.Extensions.contains(lower + QLatin1Char(';'))) {
            std::unique_ptr<TdtpRaster> raster = entry.Create();
            raster->Flags = entry.Flags;
            raster->SaveToStream(stream, bitmap);
            return;
        }
    throw ERasterError(QStringLiteral("Cannot save format \"%1\"").arg(lower).toStdString());
}

} // namespace tessaly::document
