// Run-owned temporary entries: a process id in the name for a quick test, and a lock (flock) that
// the system drops when the process ends, so a reused process id never makes a live entry stale.
#include "data/util/RunLeftovers.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly::data {
namespace {

constexpr std::size_t kRandomLength = 6;   // the XXXXXX of mkstemp

std::string Template(const std::string& stem)
{
    return stem + std::to_string(::getpid()) + "-" + std::string(kRandomLength, 'X');
}

OwnedEntry Failed(std::string path)
{
    OwnedEntry entry;
    entry.path = std::move(path);
    entry.error = std::strerror(errno);
    return entry;
}

// Locks the new entry; nobody else can hold its lock yet.
OwnedEntry Locked(int fd, std::string path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        OwnedEntry failed = Failed(std::move(path));
        ::close(fd);
        return failed;
    }
    return {fd, std::move(path), {}};
}

// The maker's process id when `name` is "<prefix><pid>-XXXXXX<suffix>", else 0.
pid_t MakerOf(const std::string& name, const std::string& prefix, const std::string& suffix)
{
    if (name.size() <= prefix.size() + suffix.size() + kRandomLength + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const char* first = name.data() + prefix.size();
    const char* dash = name.data() + name.size() - suffix.size() - kRandomLength - 1;
    if (*dash != '-')
        return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(first, dash, pid);
    return error == std::errc() && end == dash && pid > 0 ? pid : 0;
}

bool ProcessExists(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the files directly inside the open folder `fd` (a run's folder holds no subfolder).
void EmptyFolder(int fd)
{
    const int listFd = ::dup(fd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Removes `name` from the open folder `folderFd` when nothing holds its lock: a regular file when
// `file` is set, a folder when `folder` is.
void RemoveIfUnlocked(int folderFd, const char* name, bool file, bool folder)
{
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat info{};
    const bool isFolder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    const bool rightKind = isFolder ? folder : file && S_ISREG(info.st_mode);
    if (rightKind && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (isFolder)
            EmptyFolder(fd);
        ::unlinkat(folderFd, name, isFolder ? AT_REMOVEDIR : 0);
    }
    ::close(fd);
}

} // namespace

OwnedEntry CreateOwnedFile(const std::string& stem, const std::string& suffix)
{
    std::string path = Template(stem) + suffix;
    // mkstemp creates with O_CREAT | O_EXCL: it fails on any existing name and never follows a link.
    const int fd = ::mkostemps(path.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return Failed(std::move(path));
    return Locked(fd, std::move(path));
}

OwnedEntry CreateOwnedFolder(const std::string& stem)
{
    std::string path = Template(stem);
    if (!::mkdtemp(path.data()))
        return Failed(std::move(path));
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        OwnedEntry failed = Failed(path);
        ::rmdir(path.c_str());
        return failed;
    }
    return Locked(fd, std::move(path));
}

void RemoveStaleLeftovers(const std::string& folder, const std::string& namePrefix, const std::string& suffix,
                          bool folders)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int folderFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t fileMaker = MakerOf(name, namePrefix, suffix);
        const pid_t folderMaker = folders ? MakerOf(name, namePrefix, "") : 0;
        const pid_t maker = fileMaker ? fileMaker : folderMaker;
        if (maker && !ProcessExists(maker))
            RemoveIfUnlocked(folderFd, entry->d_name, fileMaker != 0, folderMaker != 0);
    }
    ::closedir(dir);
}

} // namespace tessaly::data
