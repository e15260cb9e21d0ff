/*
 * Chooses the folder of Replays.dat. It prefers the executable's folder when a catalogue is
 * already there or new files can be made there, and otherwise uses the user's data folder.
 * FolderProbe lets this choice be tested without the real file system. CatalogueFilePath plugs in
 * ExecutableFolder and the access()-based probe.
 */
#include "platform/CatalogueLocation.h"

#ifdef _WIN32
#include <io.h>

#include "platform/WindowsText.h"
#else
#include <unistd.h>
#endif

#include "platform/ExecutableFolder.h"

namespace tallowin::platform {
namespace {

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

#ifdef _WIN32
// Windows has no execute permission on folders; a read-only folder is the one that refuses.
bool PosixFolderProbe::FileExists(const std::string& path) const {
    // Mode 0 asks only whether the path exists.
    return ::_waccess(Widen(path).c_str(), 0) == 0;
}

bool PosixFolderProbe::FolderWritable(const std::string& folder) const {
    // Mode 2 asks for write access.
    return ::_waccess(Widen(folder).c_str(), 2) == 0;
}
#else
bool PosixFolderProbe::FileExists(const std::string& path) const {
    return ::access(path.c_str(), F_OK) == 0;
}

bool PosixFolderProbe::FolderWritable(const std::string& folder) const {
    // Creating an entry needs both write and search permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}
#endif

std::string CatalogueFolder(const std::string& executableFolder, const std::string& userDataFolder,
                            const FolderProbe& probe) {
    const std::string beside = WithSlash(executableFolder);
    // An existing catalogue wins even in a folder that is not writable, so an installed catalogue
    // is still found.
    if (!beside.empty() && (probe.FileExists(beside + std::string(kCatalogueFileName)) ||
                            probe.FolderWritable(beside)))
        return beside;
    // With executable folder "/opt/t" and no data folder, the result is "/opt/t/"; when both are
    // empty it is "".
    return userDataFolder.empty() ? beside : WithSlash(userDataFolder);
}

std::string CatalogueFilePath(const std::string& userDataFolder) {
    const std::string folder =
        CatalogueFolder(ExecutableFolder(), userDataFolder, PosixFolderProbe());
    // An empty folder gives an empty path rather than a bare file name.
    return folder.empty() ? std::string() : folder + std::string(kCatalogueFileName);
}

}  // namespace tallowin::platform
