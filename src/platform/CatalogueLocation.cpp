/*
 * Chooses the folder that holds the catalogue file. It is the executable's folder when the
 * catalogue is already there or that folder is writable, and otherwise the user data folder.
 * FolderProbe lets the choice be tested without the disk; PosixFolderProbe asks access().
 */
#include "platform/CatalogueLocation.h"

#include <unistd.h>

#include "platform/ExecutableFolder.h"

namespace tallowin::platform {
namespace {

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

bool PosixFolderProbe::FileExists(const std::string& path) const {
    return ::access(path.c_str(), F_OK) == 0;
}

bool PosixFolderProbe::FolderWritable(const std::string& folder) const {
    // Creating a file in a folder needs both write and search permission on it.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string CatalogueFolder(const std::string& executableFolder, const std::string& userDataFolder,
                            const FolderProbe& probe) {
    const std::string beside = WithSlash(executableFolder);
    if (!beside.empty() && (probe.FileExists(beside + std::string(kCatalogueFileName)) ||
                            probe.FolderWritable(beside)))
        return beside;
    // With no user data folder, the executable's folder is kept even when unwritable. When both
    // folders are empty the result is empty, and CatalogueFilePath then returns an empty path.
    return userDataFolder.empty() ? beside : WithSlash(userDataFolder);
}

std::string CatalogueFilePath(const std::string& userDataFolder) {
    const std::string folder =
        CatalogueFolder(ExecutableFolder(), userDataFolder, PosixFolderProbe());
    return folder.empty() ? std::string() : folder + std::string(kCatalogueFileName);
}

}  // namespace tallowin::platform
