// tessaly-batch --backup FILE.tyb and --restore FILE.tyb: the article table saved into a backup
// or replaced by one, through the same service as the window's backup buttons.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaly::batch {

struct TableCommand {
    enum class Kind { Backup, Restore };
    Kind kind = Kind::Backup;
    std::string archive;   // the ".tyb" file
    std::string folder;    // empty: the default program folder
    std::string error;     // why the command line was refused
};

// No value when the arguments name neither --backup nor --restore (a print run then).
std::optional<TableCommand> ParseTableCommand(const std::vector<std::string>& arguments);

// Runs a parsed command and returns the exit status; messages go to `errors`.
int RunTableCommand(const TableCommand& command, const std::string& defaultFolder, std::ostream& errors);

} // namespace tessaly::batch
