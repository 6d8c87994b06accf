// The face a font name stored in a document is drawn, measured and embedded with, decided by the
// program rather than by the machine's font cache, so that a label prints the same everywhere.
//
// A family installed under the stored name (or registered from the program's fonts folder) is
// used as is. Otherwise the Windows names documents commonly hold ("Arial", "MS Sans Serif",
// "Times New Roman", "Courier New", ...) map to a Liberation family of the installed packages,
// loaded from its files when the family is not known to the font database. Any other name takes
// the fallback family and is noted as missing, to be reported once.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::document {

struct TResolvedFont {
    QString family;      // the family to give QFont / QRawFont
    QString file;        // the regular face's file of a table family, empty otherwise
    bool missing = false;  // the stored name is neither installed nor in the table
};

// The resolution of `storedName` (case-insensitive; an empty name takes the fallback without
// being reported). Cached; safe to call from any thread.
TResolvedFont ResolveFont(const QString& storedName);
// Shorthand for ResolveFont(storedName).family.
QString ResolvedFamily(const QString& storedName);
// The family of names the program cannot resolve.
QString FallbackFontFamily();

// The stored names that took the fallback and have not been handed out yet: each name is
// returned once per run, for one message.
QStringList TakeMissingFonts();

// Forgets the cached resolutions, after fonts were added to the font database.
void ForgetResolvedFonts();

// The table's stored names, for tests and the documentation.
QStringList KnownFontNames();

}  // namespace tessaly::document
