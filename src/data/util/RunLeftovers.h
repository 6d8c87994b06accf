// Files and folders a run makes for itself beside the file it will replace. Each is named after
// the process that made it and locked for as long as that process holds it, so a later run can
// tell what a dead run left behind (removed) from what a live run is still writing (kept), whatever
// their ages.
#pragma once

#include <string>

namespace tessaly::data {

// A new file or folder of this run, locked while `fd` is open. On failure `fd` is -1 and `error`
// says why (the system's reason).
struct OwnedEntry {
    int fd = -1;
    std::string path;
    std::string error;
};

// Creates "<stem><pid>-XXXXXX<suffix>" (XXXXXX random) with mode 0600. The name is created new:
// an existing path, a symbolic link included, is never opened.
OwnedEntry CreateOwnedFile(const std::string& stem, const std::string& suffix);

// The same for a folder "<stem><pid>-XXXXXX"; `fd` is the folder itself, held open as its lock.
OwnedEntry CreateOwnedFolder(const std::string& stem);

// Removes from `folder` the files "<namePrefix><pid>-XXXXXX<suffix>" and, with `folders` set, the
// folders "<namePrefix><pid>-XXXXXX" (with the files directly in them) whose maker is gone: its
// process does not exist and nothing holds the entry's lock. Anything else is left alone.
void RemoveStaleLeftovers(const std::string& folder, const std::string& namePrefix, const std::string& suffix,
                          bool folders = false);

} // namespace tessaly::data
