#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowin {

// The layouts a replay's file comes in, which only the versions of their time play back.
enum class ReplayFormat {
    Unknown,  // not told (a version without a mark, a replay that could not be read)
    Before118,
    From118To120,
    From121,
};

// The format a StarCraft version of the versions section plays, as the user marked it.
struct VersionFormatMark {
    std::string Version;  // the version's name, as its key in the versions section
    ReplayFormat Format = ReplayFormat::Unknown;

    bool operator==(const VersionFormatMark&) const = default;
};

inline constexpr std::string_view kDefaultWatchCopyName = "!Watch.rep";

// What "Watch replay" keeps in the settings section. Each key is written only when it differs
// from the default, so the file stays as it was for anyone who never changes them.
struct WatchReplaySettings {
    // The name the replay to watch is copied under: "WatchCopyName=".
    std::string CopyName{kDefaultWatchCopyName};
    // Only the versions that carry a mark: "VersionFormat:<name>=pre-1.18|1.18|1.21".
    std::vector<VersionFormatMark> Marks;

    bool operator==(const WatchReplaySettings&) const = default;
};

// The text a mark is stored as; empty for Unknown.
std::string_view FormatMarkText(ReplayFormat format);

// Collects the keys while the settings section streams past; the first value of a key counts.
class WatchReplaySettingsReader final {
public:
    // True when the key is one of these (and was taken).
    bool Offer(std::string_view key, std::string_view value);
    WatchReplaySettings Result() const { return settings_; }

private:
    bool nameSet_ = false;
    WatchReplaySettings settings_;
};

// The keys as lines of the settings section ("Key=value\r\n"), nothing for the defaults.
void AppendWatchReplaySettings(std::string& out, const WatchReplaySettings& settings);

class IniFile;

// Puts the keys into the settings section of `ini`, replacing the ones it holds.
void WriteWatchReplayKeys(IniFile& ini, const WatchReplaySettings& settings);

}  // namespace tallowin
