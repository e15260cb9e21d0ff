#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::platform {

struct StarCraftInstall {
    // The local folder of the game, ending in '/'; empty when StarCraft is not installed.
    std::string Path;
    // The Wine prefix whose registry named it, ending in '/'; empty when there is none. Kept
    // because registry files are merged by running Wine's regedit in that same prefix.
    std::string WinePrefix;
};

// Finds the StarCraft install folder the way the platform records it. On Windows that is the
// registry value "InstallPath" of HKLM\Software\Blizzard Entertainment\Starcraft.
class InstallLocator {
public:
    virtual ~InstallLocator() = default;
    virtual StarCraftInstall Locate() = 0;

    // This platform's locator: Wine's, in $WINEPREFIX or else ~/.wine.
    static std::unique_ptr<InstallLocator> FromEnvironment();
};

// Reads the value from the text registry of a Wine prefix (system.reg) and turns the Windows
// path into a local one through the prefix's drive links.
class WineInstallLocator final : public InstallLocator {
public:
    explicit WineInstallLocator(std::string prefix);
    StarCraftInstall Locate() override;

private:
    std::string prefix_;
};

// The string value `valueName` of the key `keyPath` (below the file's root, backslashes
// single) in the text of a Wine registry file, escapes undone, as UTF-8 and cut at the first
// NUL. Names are compared without regard to a-z case. None when the key or value is missing
// or the value is no string.
std::optional<std::string> ReadRegistryString(std::string_view regText, std::string_view keyPath,
                                              std::string_view valueName);

// The local path of a Windows path "X:\..." in the prefix: through dosdevices/x: (or X:), each
// existing folder found without regard to case, the rest kept as written; "." and ".." are
// resolved first and never climb above the drive. Ends in '/'. Empty when the drive has no
// link or the path names no drive.
std::string WindowsPathToLocal(const std::string& prefix, std::string_view windowsPath);

// Finds the entry of `folder` named `name` without regard to a-z case, the exact spelling
// preferred; none when there is no such entry.
using CaseLookup =
    std::function<std::optional<std::string>(const std::filesystem::path& folder,
                                              const std::string& name)>;

// As WindowsPathToLocal, for a file: no '/' is added. Each component is looked up by `lookup`
// (a folder listing of its own when none is given).
std::string WindowsPathToLocalName(const std::string& prefix, std::string_view windowsPath,
                                   const CaseLookup& lookup = {});

// Whether the path starts with a drive letter and a colon ("C:...").
bool HasDriveLetter(std::string_view path);

// The Wine prefix this user works in: $WINEPREFIX, else ~/.wine; empty when neither is known.
std::string WinePrefixFromEnvironment();

// The replay folders a StarCraft install keeps, those that exist: `scPath` + "Maps/Replays" and,
// in the Wine prefix, each user's "Documents/StarCraft/Maps/Replays" (any letter case).
std::vector<std::string> ExistingReplayFolders(const std::string& scPath,
                                               const std::string& winePrefix);

}  // namespace tallowin::platform
