#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/WatchReplaySettings.h"

namespace tallowin {

// Whether `word` stands in `text` as a whole word, letters compared without regard to case:
// "1.16.1" stands in "Ladder 1.16.1" but not in "1.16.10" or "v1.16.1". A dot between two
// letters or digits joins them into one word; any other character parts words.
bool ContainsWholeWord(std::string_view text, std::string_view word);

// Which StarCraft version a replay is watched in.
struct WatchVersionChoice {
    enum class Kind {
        Installed,  // no versions: the game as installed
        Version,    // the version at `Index` of the versions section
        Ask,        // the user picks one
    };
    Kind Choice = Kind::Ask;
    std::size_t Index = 0;

    bool operator==(const WatchVersionChoice&) const = default;
};

// The version whose name holds the entry's version text as a whole word; else, when the
// replay's header tells its format, the one version marked for it; else the user is asked.
// Several names holding the text are told apart by their marks the same way. Without versions
// the installed game is used.
WatchVersionChoice ChooseWatchVersion(std::string_view platformText, ReplayFormat format,
                                      const std::vector<std::string>& versions,
                                      const std::vector<VersionFormatMark>& marks);

// The name a replay is copied under, as typed in the settings: blanks around it dropped, what
// no file name may hold replaced, ".rep" added when missing; the default when nothing is left.
std::string WatchCopyName(std::string_view typed);

// What the program wrote when it last put a replay to watch at `Path`: a file there that still
// has this size and digest is the program's own copy, which the next copy may replace.
struct WrittenCopy {
    std::string Path;
    std::uint64_t Size = 0;
    std::string Digest;

    bool operator==(const WrittenCopy&) const = default;
};

// A digest of the bytes (64-bit FNV-1a as 16 hex digits): two different replays of one size
// practically never share it.
std::string ContentDigest(std::string_view bytes);

// Whether `bytes`, found at `path`, are the ones the program wrote there.
bool IsOwnCopy(const std::string& path, std::string_view bytes,
               const std::vector<WrittenCopy>& written);

// The records with `copy` in place of any earlier one of its path.
std::vector<WrittenCopy> WithCopy(std::vector<WrittenCopy> written, WrittenCopy copy);

// The status bar's word after the copy: which file to open in the game's replay menu, and why
// it is not the usual name when a file of the user's holds that.
std::string WatchOpenText(std::string_view copied, std::string_view wanted);

}  // namespace tallowin
