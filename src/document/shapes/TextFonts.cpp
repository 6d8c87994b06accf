// Font helpers of the text shapes.
#include "document/shapes/TextFonts.h"

#include "document/core/Shape.h"
#include "document/shapes/FontResolver.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace tessaly::document {

// Each style bit is tested by mask, so any mix of fsBold, fsItalic, fsUnderline and fsStrikeOut
// applies together.
QFont StyledFont(const QString& family, unsigned style, bool kerning)
{
    QFont font(ResolvedFamily(family));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    font.setKerning(kerning);
    font.setHintingPreference(QFont::PreferNoHinting);  // extents scale with the size, as on paper
    return font;
}

QFont WithEmPixels(QFont font, int pixels)
{
    // Pixel counts of zero or below become 1, since Qt needs a positive pixel size.
    font.setPixelSize(std::max(1, pixels));
    return font;
}

QFont WithCellPixels(QFont font, int pixels)
{
    // The ratio of em to cell height of a face, taken once at a large size.
    static QHash<QString, double> ratios;
    // The ratio is cached per family, weight and italic. Pixel size is left out of the key because
    // the ratio is always measured at 1000 pixels.
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        (font.italic() ? QLatin1String("i") : QLatin1String(""));
    auto it = ratios.find(key);
    if (it == ratios.end()) {
        QFont probe = font;
        probe.setPixelSize(1000);
        const QFontMetricsF metrics(probe);
        // Example: an ascent of 800 and a descent of 250 at 1000 px give a cell of 1050 and a
        // ratio of about 0.952. A face reporting no height gets a ratio of 1.0.
        const double cell = metrics.ascent() + metrics.descent();
        it = ratios.insert(key, cell > 0 ? 1000.0 / cell : 1.0);
    }
    // Example: a 50-pixel cell times 0.952 rounds to a 48-pixel em, never less than 1.
    font.setPixelSize(std::max(1, int(std::lround(pixels * it.value()))));
    return font;
}

QSize PixelExtent(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // The width is the advance, not the ink bounds, and the height leaves out leading.
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

std::vector<int> RegisterFolderFonts(const QString& folder)
{
    const QStringList patterns{QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
                               QStringLiteral("*.otc")};
    std::vector<int> registered;
    // The folder is scanned first, then its fonts subfolder, each in name order.
    for (const QString& path : {folder, QDir(folder).filePath(QStringLiteral("fonts"))}) {
        const QDir dir(path);
        // addApplicationFont gives -1 for a file it cannot load, so only loaded files add an id.
        for (const QFileInfo& file : dir.entryInfoList(patterns, QDir::Files | QDir::Readable, QDir::Name))
            if (const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath()); id >= 0)
                registered.push_back(id);
    }
    if (!registered.empty())
        ForgetResolvedFonts();  // a face put there under a table name now wins over the table
    return registered;
}

}  // namespace tessaly::document
