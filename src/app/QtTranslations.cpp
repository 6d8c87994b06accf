/*
 * Installs Qt's own translations for the chosen language, keeping at most one such translator on
 * the application across calls.
 */
#include "app/QtTranslations.h"

#include "lang/UITextTable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace tessaly::app {

void InstallQtTranslations(int language)
{
    // Remembers the last translator installed. QPointer becomes null if that translator is
    // destroyed, so a stale one is not removed.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Any value other than lang::kEnglish selects French.
    const QLocale locale(language == lang::kEnglish ? QLocale::English : QLocale::French);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}

} // namespace tessaly::app
