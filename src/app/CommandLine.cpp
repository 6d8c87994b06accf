/*
 * Turns the window program's arguments into a CommandLine record and builds the --help text.
 * Parsing reads every argument without stopping, so a refused line still carries what was
 * recognised, and the caller decides from help, version and error what to do.
 */
#include "app/CommandLine.h"

namespace tessaly::app {

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    // Once "--" is seen, every later argument, even one starting with '-', is taken as the project
    // file.
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))) {
            line.help = true;
        } else if (!optionsEnded && argument == QStringLiteral("--version")) {
            line.version = true;
        } else if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            line.error = QStringLiteral("unknown option %1").arg(argument);
        } else if (!line.project.isEmpty()) {
            line.error = QStringLiteral("only one project file may be given (also got %1)").arg(argument);
        } else {
            line.project = argument;
        }
    }
    return line;
}

QString CommandLineHelp(const QString& folder)
{
    return QStringLiteral(
               "Usage: tessaly [FILE.tly]\n"
               "\n"
               "Designs barcode labels and prints them on sheets of labels. FILE.tly, when given, is\n"
               "opened once the window has started (after the default label).\n"
               "\n"
               "  --help      shows this text\n"
               "  --version   shows the version\n"
               "\n"
               "Program folder: %1\n"
               "See the manual (the Aide button) and tessaly(1).\n")
        .arg(folder);
}

} // namespace tessaly::app
