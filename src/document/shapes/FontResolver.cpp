// The stored font name table and the resolution cache.
#include "document/shapes/FontResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <array>
#include <string_view>
#include <utility>

namespace tessaly::document {
namespace {

// A family of the package list and the stem of its files ("<stem>-Regular.ttf", ...).
struct TableFamily {
    const char* family;
    const char* fileStem;
};

constexpr TableFamily kSans{"Liberation Sans", "LiberationSans"};
constexpr TableFamily kSerif{"Liberation Serif", "LiberationSerif"};
constexpr TableFamily kMono{"Liberation Mono", "LiberationMono"};

// Arial, Times New Roman and Courier New (and the PostScript faces they copy) go to the
// metric-compatible Liberation families. The bitmap-era and interface names ("MS Sans Serif",
// "System", "Tahoma" ...) have no metric twin: they take Liberation Sans, whose widths are those
// of Arial, the face Windows itself substitutes for them when printing.
struct TableName {
    std::string_view name;
    const TableFamily* family;
};
constexpr std::array<TableName, 23> kTable{{
    {"Arial", &kSans},
    {"Helvetica", &kSans},
    {"MS Sans Serif", &kSans},
    {"Microsoft Sans Serif", &kSans},
    {"MS Shell Dlg", &kSans},
    {"MS Shell Dlg 2", &kSans},
    {"Small Fonts", &kSans},
    {"System", &kSans},
    {"Tahoma", &kSans},
    {"Verdana", &kSans},
    {"Segoe UI", &kSans},
    {"Calibri", &kSans},
    {"Times New Roman", &kSerif},
    {"Times", &kSerif},
    {"MS Serif", &kSerif},
    {"Georgia", &kSerif},
    {"Cambria", &kSerif},
    {"Courier New", &kMono},
    {"Courier", &kMono},
    {"Fixedsys", &kMono},
    {"Terminal", &kMono},
    {"Lucida Console", &kMono},
    {"Consolas", &kMono},
}};
const TableFamily& kFallback = kSans;

// Where the packages put the Liberation files (version 2 first).
constexpr std::array<const char*, 2> kFontFolders{"/usr/share/fonts/truetype/liberation2",
                                                  "/usr/share/fonts/truetype/liberation"};
constexpr std::array<const char*, 4> kFaceSuffixes{"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"};

const TableFamily* TableFamilyOf(const QString& name)
{
    for (const TableName& entry : kTable)
        if (name.compare(QLatin1String(entry.name.data(), qsizetype(entry.name.size())), Qt::CaseInsensitive) == 0)
            return entry.family;
    return nullptr;
}

bool Installed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The folder holding the regular face of `family`, empty when none does.
QString FolderOf(const TableFamily& family)
{
    for (const char* folder : kFontFolders) {
        const QString regular = QDir(QLatin1String(folder)).filePath(QLatin1String(family.fileStem) + QLatin1String(kFaceSuffixes[0]));
        if (QFileInfo(regular).isReadable())
            return QLatin1String(folder);
    }
    return {};
}

// The family of `family`'s files registered with the font database, empty when they cannot be read.
QString LoadFromFiles(const TableFamily& family, const QString& folder)
{
    QString loaded;
    for (const char* suffix : kFaceSuffixes) {
        const int id = QFontDatabase::addApplicationFont(
            QDir(folder).filePath(QLatin1String(family.fileStem) + QLatin1String(suffix)));
        if (id >= 0 && loaded.isEmpty() && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            loaded = QFontDatabase::applicationFontFamilies(id).constFirst();
    }
    return loaded;
}

// The face of a table family: the installed family, else the one loaded from its files.
// Empty when neither is available.
TResolvedFont TableFace(const TableFamily& family)
{
    TResolvedFont face;
    const QString folder = FolderOf(family);
    if (!folder.isEmpty())
        face.file = QDir(folder).filePath(QLatin1String(family.fileStem) + QLatin1String(kFaceSuffixes[0]));
    const QString name = QLatin1String(family.family);
    if (Installed(name))
        face.family = name;
    else if (!folder.isEmpty())
        face.family = LoadFromFiles(family, folder);
    return face;
}

TResolvedFont Resolve(const QString& stored)
{
    const QString name = stored.trimmed();
    if (!name.isEmpty() && Installed(name))
        return {name, {}, false};
    const TableFamily* family = name.isEmpty() ? &kFallback : TableFamilyOf(name);
    TResolvedFont face = TableFace(family ? *family : kFallback);
    face.missing = !family;
    if (face.family.isEmpty())   // not even the fallback is there: the font database chooses
        face.family = name;
    return face;
}

struct ResolverState {
    QMutex mutex;
    QHash<QString, TResolvedFont> resolved;
    QSet<QString> missing;     // every name that took the fallback
    QStringList untaken;       // those not yet handed out by TakeMissingFonts
};

ResolverState& State()
{
    static ResolverState state;
    return state;
}

}  // namespace

TResolvedFont ResolveFont(const QString& storedName)
{
    ResolverState& state = State();
    const QMutexLocker lock(&state.mutex);
    if (const auto it = state.resolved.constFind(storedName); it != state.resolved.cend())
        return *it;
    TResolvedFont face = Resolve(storedName);
    state.resolved.insert(storedName, face);
    const QString key = storedName.trimmed().toCaseFolded();
    if (face.missing && !state.missing.contains(key)) {
        state.missing.insert(key);
        state.untaken.append(storedName.trimmed());
    }
    return face;
}

QString ResolvedFamily(const QString& storedName)
{
    return ResolveFont(storedName).family;
}

QString FallbackFontFamily()
{
    return QLatin1String(kFallback.family);
}

QStringList TakeMissingFonts()
{
    ResolverState& state = State();
    const QMutexLocker lock(&state.mutex);
    return std::exchange(state.untaken, {});
}

void ForgetResolvedFonts()
{
    ResolverState& state = State();
    const QMutexLocker lock(&state.mutex);
    state.resolved.clear();
}

QStringList KnownFontNames()
{
    QStringList names;
    for (const TableName& entry : kTable)
        names.append(QLatin1String(entry.name.data(), qsizetype(entry.name.size())));
    return names;
}

}  // namespace tessaly::document
