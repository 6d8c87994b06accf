// The exit statuses of tessaly-batch and the error that carries one with its message.
#pragma once

#include <stdexcept>
#include <string>

namespace tessaly::batch {

enum class ExitCode : int {
    Success = 0,
    Usage = 2,        // wrong command line
    Project = 3,      // project missing or damaged
    Table = 4,        // article table empty or unreadable, import failed
    StartLabel = 5,   // start label outside the sheet
    Printer = 6,      // no installed printer of that name
    Output = 7,       // the run or the output file failed
    PrintedWithErrors = 8,   // the output is written, but labels went out without a symbol
    NotVerified = 9,         // --verify: printed, some symbols do not read back as their value
    BackupUnusable = 10,   // --restore: the backup is missing, damaged or holds no usable table
    BackupFailed = 11,     // --backup not written, or --restore could not put the table in place
    ProgramFolder = 12,    // installed: the user's data folder cannot be made
    Stock = 13,            // --stock: no such stock, or its labels are not the project's size
};

class BatchError : public std::runtime_error {
public:
    BatchError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode Code() const { return code_; }

private:
    ExitCode code_;
};

} // namespace tessaly::batch
