#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/FileIo.h"

namespace tallowin {

// Watched replay folders and keeping every game, as the settings section holds them. Every key
// is written only when it differs from the default, so a user who never turns watching on keeps
// the file exactly as before.
struct WatchSettings {
    bool Watch = false;                // "WatchFolders=1"
    std::vector<std::string> Folders;  // "WatchFolder1", "WatchFolder2", ... as the user chose them
    bool KeepEveryGame = false;        // "KeepEveryGame=1"

    bool operator==(const WatchSettings&) const = default;
};

// Collects the watch keys while the settings section streams past; the first value of a key
// counts, as for the other settings.
class WatchSettingsReader final {
public:
    // True when the key is one of the watch keys (and was taken).
    bool Offer(std::string_view key, std::string_view value);
    WatchSettings Result() const;

private:
    bool watchSet_ = false;
    bool watch_ = false;
    bool keepSet_ = false;
    bool keep_ = false;
    // Folder values by their number; a gap ends the list.
    std::vector<std::string> folders_;
    std::vector<bool> folderSet_;
};

// The watch keys as lines of the settings section ("Key=value\r\n"), nothing for the defaults.
void AppendWatchSettings(std::string& out, const WatchSettings& settings);

class IniFile;

// Puts the watch keys into the settings section of `ini`, replacing the ones it holds.
void WriteWatchKeys(IniFile& ini, const WatchSettings& settings);

// Writes the watch keys into the settings section of the catalogue file at once, replacing the
// ones it holds; the file is left untouched when it already says the same.
void WriteWatchSettings(const std::string& fileName, const WatchSettings& settings,
                        AtomicFileWriter& writer);

}  // namespace tallowin
