// Appending messages to the program folder's log.
#include "app/ProgramLog.h"

#include <QDateTime>
#include <QFile>

namespace tessaly::app {

void AppendToProgramLog(const QString& programFolder, const QString& caption, const QString& text)
{
    QFile log(programFolder + QStringLiteral("tessaly.log"));
    // The log is opened again for each message in append text mode, so every call adds to the end.
    // QFile closes it when `log` goes out of scope.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ');
    // The caption is trimmed both for the test and for the text, so a caption of spaces alone
    // counts as empty.
    if (!caption.trimmed().isEmpty())
        line += caption.trimmed() + QStringLiteral(": ");
    // One message, one line.
    line += QString(text).replace(QLatin1Char('\n'), QStringLiteral(" / ")) + QLatin1Char('\n');
    log.write(line.toUtf8());
}

} // namespace tessaly::app
