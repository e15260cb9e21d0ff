#pragma once

#include <string>
#include <string_view>

namespace tallowin::platform {

inline constexpr std::string_view kCatalogueFileName = "Replays.dat";

// What the choice of the catalogue's folder needs to know of the file system.
class FolderProbe {
public:
    virtual ~FolderProbe() = default;
    virtual bool FileExists(const std::string& path) const = 0;
    // Whether files can be created in the folder.
    virtual bool FolderWritable(const std::string& folder) const = 0;
};

// The probe through POSIX access(), which answers for the real user of the process.
class PosixFolderProbe final : public FolderProbe {
public:
    bool FileExists(const std::string& path) const override;
    bool FolderWritable(const std::string& folder) const override;
};

// The folder of Replays.dat, ending in '/'. Beside the executable when a Replays.dat is
// already there or that folder is writable (a portable install); otherwise the user's data
// folder, or the executable's when no data folder is given. Creating the chosen folder is
// left to the first save.
std::string CatalogueFolder(const std::string& executableFolder, const std::string& userDataFolder,
                            const FolderProbe& probe);

// The full path of Replays.dat for this process: ExecutableFolder() and the POSIX probe.
std::string CatalogueFilePath(const std::string& userDataFolder);

}  // namespace tallowin::platform
