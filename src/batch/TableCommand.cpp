/*
 * Parses and runs the commands that save the article table of a program folder into a backup file
 * or replace the table from one. ParseTableCommand claims any command line that holds --backup or
 * --restore, and it accepts only option and value pairs. RunTableCommand then opens the folder's
 * ArticleBase, read-only for a backup of an existing table, and calls the backup service. Backup
 * faults become exit statuses through ExitCodeOf, and any other failure is reported as the table
 * not opening.
 */
#include "batch/TableCommand.h"

#include "batch/BatchError.h"
#include "data/ArticleBase.h"
#include "data/TableBackup.h"
#include "data/util/Text.h"

#include <algorithm>

namespace tessaly::batch {
namespace {

bool IsTableOption(const std::string& arg) { return arg == "--backup" || arg == "--restore"; }

// Faults in the archive's content give BackupUnusable. A table that could not be written or
// replaced, and any other value, give BackupFailed.
ExitCode ExitCodeOf(data::BackupFault fault)
{
    switch (fault) {
    case data::BackupFault::Unreadable:
    case data::BackupFault::NoTable:
    case data::BackupFault::DamagedTable:
        return ExitCode::BackupUnusable;
    case data::BackupFault::NotReplaced:
    case data::BackupFault::NotWritten:
        break;
    }
    return ExitCode::BackupFailed;
}

} // namespace

// Example: --backup a.tyb --folder /d gives a Backup of a.tyb in /d. A second --backup or
// --restore, or an option without a non-empty value after it, sets error and ends the loop.
std::optional<TableCommand> ParseTableCommand(const std::vector<std::string>& arguments)
{
    if (std::none_of(arguments.begin(), arguments.end(), IsTableOption))
        return std::nullopt;
    TableCommand command;
    bool haveCommand = false;
    for (std::size_t i = 0; i < arguments.size() && command.error.empty(); ++i) {
        const std::string& arg = arguments[i];
        if (arg != "--folder" && !IsTableOption(arg)) {
            command.error = "--backup and --restore take only --folder DIR besides their file (got " + arg + ")";
            break;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            command.error = arg + " needs a value";
            break;
        }
        const std::string& value = arguments[++i];
        if (arg == "--folder") {
            command.folder = value;
        } else if (haveCommand) {
            command.error = "give only one of --backup and --restore";
        } else {
            haveCommand = true;
            command.kind = arg == "--backup" ? TableCommand::Kind::Backup : TableCommand::Kind::Restore;
            command.archive = value;
        }
    }
    return command;
}

int RunTableCommand(const TableCommand& command, const std::string& defaultFolder, std::ostream& errors)
{
    const std::string folder = command.folder.empty() ? defaultFolder : command.folder;
    // A backup only reads the table: one in a folder the user may only read is saved all the same.
    // A missing table is still created, as the backup always holds one.
    const bool backup = command.kind == TableCommand::Kind::Backup;
    data::ArticleBase base(folder, backup && data::FileExists(data::ArticleBase(folder).tablePath()));
    // ArticleBase opens its table lazily on first use, so a table that does not open throws inside
    // these calls and is caught below.
    try {
        if (command.kind == TableCommand::Kind::Backup)
            data::SaveTableBackup(base, command.archive);
        else
            data::RestoreTableBackup(base, command.archive);
        return int(ExitCode::Success);
    } catch (const data::TableBackupError& e) {
        errors << "tessaly-batch: " << e.what();
        if (command.kind == TableCommand::Kind::Restore)
            errors << " (the article table is unchanged)";
        errors << '\n';
        return int(ExitCodeOf(e.fault()));
    } catch (const std::exception& e) {
        errors << "tessaly-batch: the article table of the folder does not open: " << e.what() << '\n';
        return int(ExitCode::Table);
    }
}

} // namespace tessaly::batch
