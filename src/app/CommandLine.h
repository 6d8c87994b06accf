// The command line of the window program: `tessaly [FILE.tly]`, --help and --version.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::app {

struct CommandLine {
    QString project;   // opened after start-up; empty: the default label only
    bool help = false;
    bool version = false;
    QString error;     // why the command line was refused
};

// `arguments` without the program name and without the options Qt took (-platform ...).
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help; `folder` describes the program folder this start would use.
QString CommandLineHelp(const QString& folder);

} // namespace tessaly::app
