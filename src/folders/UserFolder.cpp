/*
 * Gets the program folder ready before the program uses it. A portable choice needs nothing; an
 * installed choice needs a folder, which is created if missing and made private to the user when
 * new. The folder then receives the files under the installed data folder's "defaults" tree. A
 * stamp file marks that this copy happened, so it runs at most once. Any copy failure leaves the
 * stamp unwritten, and the next start tries again, this time only for files still missing. An
 * unusable folder gives an error; partly copied defaults give only a warning.
 */
#include "folders/UserFolder.h"

#include <fstream>
#include <system_error>

namespace tessaly::folders {

namespace fs = std::filesystem;

namespace {

// Copies one file into place; false when it could not.
bool CopyIntoPlace(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    // The copy goes to "<target>.part" first, so the target name only ever appears for a complete
    // file; a start interrupted here leaves the target missing, and it is copied again next time.
    const fs::path partial = to.string() + ".part";
    if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
        fs::remove(partial, error);
        return false;
    }
    // On failure the partial file is removed, so no stray ".part" file is left behind.
    fs::rename(partial, to, error);
    if (error) {
        fs::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace

Preparation CopyDefaultsOnce(const fs::path& defaults, const fs::path& folder)
{
    Preparation result;
    std::error_code error;
    const fs::path stamp = folder / kDefaultsCopiedStamp;
    // When the stamp is present, the result has neither an error nor a warning.
    if (fs::exists(stamp, error))
        return result;
    std::string failed;
    // No installed data (a copy of the executables alone) leaves the folder empty.
    if (fs::is_directory(defaults, error)) {
        // The loop ends at the first error from the iterator or from the checks in its body; that
        // error is reported as a warning below.
        for (fs::recursive_directory_iterator it(defaults, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            // Keeps subfolders: for example, defaults/templates/a.xml becomes
            // folder/templates/a.xml.
            const fs::path target = folder / fs::relative(it->path(), defaults, error);
            // A file already in the folder is never overwritten, so the user's copies survive a
            // retry.
            if (!fs::exists(target, error) && !CopyIntoPlace(it->path(), target))
                failed += (failed.empty() ? "" : ", ") + target.string();
        }
    }
    else
        error.clear();
    if (error)
        failed += (failed.empty() ? "" : ", ") + defaults.string() + ": " + error.message();
    if (!failed.empty()) {
        result.warning = "the defaults could not all be copied: " + failed;
        return result;
    }
    // Only the stamp's existence is tested; its text is for people reading the folder.
    std::ofstream(stamp) << "The files shipped with Tessaly were copied into this folder once.\n";
    return result;
}

Preparation PrepareProgramFolder(const FolderChoice& choice)
{
    Preparation result;
    if (choice.mode == FolderMode::Portable)
        return result;
    if (choice.folder.empty()) {
        result.error = "no folder for the program's files: neither XDG_DATA_HOME nor HOME is set";
        return result;
    }
    std::error_code error;
    const bool made = fs::create_directories(choice.folder, error);
    // The is_directory check catches a file that already holds the folder's name, because
    // create_directories does not report it as an error.
    if (error || !fs::is_directory(choice.folder, error)) {
        result.error = "cannot make the folder " + choice.folder.string() + ": " +
                       (error ? error.message() : std::string("a file of that name is in the way"));
        return result;
    }
    // Only a folder made here is set to owner-only access; an existing folder keeps its
    // permissions.
    if (made)
        fs::permissions(choice.folder, fs::perms::owner_all, error);
    return CopyDefaultsOnce(choice.sharedData / "defaults", choice.folder);
}

} // namespace tessaly::folders
