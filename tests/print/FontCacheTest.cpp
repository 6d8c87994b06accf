// Stored font names print with the faces the program chooses, whatever the machine's font cache
// ranks first: the name table, the fallback, and the stored 300 DPI sheet and the table run again
// under private font configurations (the machine's own, a cache built afresh, no cache at all,
// and a cache that knows the URW and Liberation fonts only, where fontconfig answers another face
// for "MS Sans Serif" than on a full machine).
#include "document/shapes/FontResolver.h"
#include "document/shapes/GlyphCache.h"
#include "document/shapes/TextFonts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

namespace tessaly::print {
namespace {

using document::ResolveFont;
using document::TResolvedFont;

// The "head" table tells font files apart: it holds their checksum and dates.
QByteArray HeadOf(const QRawFont& font)
{
    return font.fontTable("head");
}

TEST(FontTable, EveryNameDrawsWithTheFileOfItsFamily)
{
    struct Expected {
        const char* name;
        const char* family;
        const char* file;
    };
    const Expected expected[] = {
        {"Arial", "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"MS Sans Serif", "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"ms sans serif", "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"Times New Roman", "Liberation Serif", "LiberationSerif-Regular.ttf"},
        {"Courier New", "Liberation Mono", "LiberationMono-Regular.ttf"},
    };
    for (const Expected& e : expected) {
        const TResolvedFont face = ResolveFont(QString::fromLatin1(e.name));
        EXPECT_EQ(face.family, QLatin1String(e.family)) << e.name;
        EXPECT_EQ(QFileInfo(face.file).fileName(), QLatin1String(e.file)) << e.name;
    }
    // Text shapes measure and paint through StyledFont, outline texts through the glyph cache:
    // both must land on the table's file, not on what fontconfig ranks first.
    for (const QString& name : document::KnownFontNames()) {
        const TResolvedFont face = ResolveFont(name);
        EXPECT_FALSE(face.missing) << name.toStdString();
        ASSERT_TRUE(QFile::exists(face.file)) << name.toStdString() << ": " << face.file.toStdString();
        const QByteArray head = HeadOf(QRawFont(face.file, 100));
        ASSERT_FALSE(head.isEmpty());
        const QRawFont text = QRawFont::fromFont(document::WithEmPixels(document::StyledFont(name, 0, false), 100));
        EXPECT_EQ(text.familyName(), face.family) << name.toStdString();
        EXPECT_EQ(HeadOf(text), head) << name.toStdString();
        document::TdtpFont outline(name, 0);
        EXPECT_EQ(HeadOf(outline.RawFont()), head) << name.toStdString();
    }
    // What the machine would have drawn on its own, for the cache state test to compare.
    std::cout << "fontconfig's own face for MS Sans Serif: "
              << QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family().toStdString() << std::endl;
}

TEST(FontTable, UnknownNameTakesTheFallbackAndIsReportedOnce)
{
    document::TakeMissingFonts();
    const QString unknown = QStringLiteral("Police Introuvable 42");
    const TResolvedFont face = ResolveFont(unknown);
    EXPECT_TRUE(face.missing);
    EXPECT_EQ(face.family, document::FallbackFontFamily());
    ResolveFont(unknown);
    ResolveFont(QStringLiteral("police introuvable 42 "));
    EXPECT_EQ(document::TakeMissingFonts(), QStringList{unknown});
    ResolveFont(unknown);
    EXPECT_TRUE(document::TakeMissingFonts().isEmpty());

    // An installed family outside the table is used as it is; an empty name is no missing font.
    const QStringList families = QFontDatabase::families();
    const auto other = std::find_if(families.cbegin(), families.cend(), [](const QString& family) {
        return !family.startsWith(QStringLiteral("Liberation")) &&
               !document::KnownFontNames().contains(family, Qt::CaseInsensitive);
    });
    ASSERT_NE(other, families.cend());
    const TResolvedFont installed = ResolveFont(*other);
    EXPECT_EQ(installed.family, *other);
    EXPECT_FALSE(installed.missing);
    EXPECT_EQ(ResolveFont(QString()).family, document::FallbackFontFamily());
    EXPECT_TRUE(document::TakeMissingFonts().isEmpty());
}

// A fontconfig configuration of its own: the system's rules, the font folders `dirs` and the
// cache folder `cache`.
QString WriteFontConfig(const QString& path, const QStringList& dirs, const QString& cache)
{
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n");
    for (const QString& dir : dirs)
        text += QStringLiteral("  <dir>%1</dir>\n").arg(dir);
    text += QStringLiteral("  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                           "  <cachedir>%1</cachedir>\n</fontconfig>\n")
                .arg(cache);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

TEST(FontCacheStates, SheetAndTablePrintTheSameUnderEveryCache)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString blocker = folder.filePath("not-a-folder");   // a cache folder that cannot be made
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList systemDirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    struct State {
        const char* name;
        QString config;   // empty: the machine's own configuration and cache
    };
    const State states[] = {
        {"the machine's cache", {}},
        {"a cache built afresh", WriteFontConfig(folder.filePath("fresh.conf"), systemDirs, folder.filePath("fresh-cache"))},
        {"no cache", WriteFontConfig(folder.filePath("none.conf"), systemDirs, blocker + "/cache")},
        {"URW and Liberation only",
         WriteFontConfig(folder.filePath("urw.conf"),
                         {"/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/truetype/liberation2"},
                         folder.filePath("urw-cache"))},
    };
    // Runs this program's tests matching `filter` under `state`; its output, or a failure.
    const auto run = [&folder](const State& state, const QString& filter) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("TESSALY_WRITE_PIXEL_REFERENCE");
        environment.insert("XDG_CACHE_HOME", folder.filePath(QStringLiteral("xdg-") + state.name));
        if (!state.config.isEmpty())
            environment.insert("FONTCONFIG_FILE", state.config);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
        EXPECT_TRUE(child.waitForFinished(240000)) << state.name;
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "under " << state.name << ":\n" << output.toStdString();
        return output;
    };
    QSet<QString> machineFaces;
    for (const State& state : states) {
        const QString output = run(state, "PrintResolution.PdfSheetKeepsTheStoredPixels:FontTable.*");
        EXPECT_TRUE(output.contains("[  PASSED  ] 3 tests")) << state.name << ":\n" << output.toStdString();
        // Asked in a fresh process: the answer for a missing family also depends on the fonts a
        // process has used before.
        const QRegularExpressionMatch face = QRegularExpression("fontconfig's own face for MS Sans Serif: (.*)\n")
                                                 .match(run(state, "FontTable.EveryName*"));
        if (face.hasMatch())
            machineFaces.insert(face.captured(1));
    }
    // The states are worth running only if fontconfig answers differently under them.
    EXPECT_GE(machineFaces.size(), 2) << "fontconfig answered the same face under every state";
}

} // namespace
} // namespace tessaly::print
