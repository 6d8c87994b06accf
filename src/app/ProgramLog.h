// "tessaly.log" in the program folder: where messages go while an automation file drives the run,
// so an unattended import and print never waits for a click.
#pragma once

#include <QString>

namespace tessaly::app {

// Appends "date time caption: text" (caption and colon left out when empty) as one line to
// "tessaly.log" in `programFolder` (ending with a separator). A log that cannot be written is
// passed over: the run goes on.
void AppendToProgramLog(const QString& programFolder, const QString& caption, const QString& text);

} // namespace tessaly::app
