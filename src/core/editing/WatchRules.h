#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/FileState.h"

namespace tallowin {

// The decisions of watching replay folders, apart from the notifications that drive them.

// The name StarCraft gives the game it has just recorded, overwriting it at the next game.
inline constexpr std::string_view kLastReplayName = "LastReplay.rep";
bool IsLastReplay(std::string_view path);

// Whether a found file goes before another in the order a bulk add of their common folder
// (subfolders included) would add them: a folder's own files before its subfolders', names
// compared without regard to case, then byte by byte.
bool WalkOrderBefore(std::string_view a, std::string_view b);

// --- Waiting until a file is complete ---------------------------------------------------------

struct Readiness {
    enum class Kind {
        Ready,        // complete: add it
        Wait,         // look again after `WaitMs`
        WaitForWrite, // empty so far: look again when it is written to
        Gone,         // removed (or no longer a file) before it was complete
    };
    Kind What = Kind::Wait;
    int WaitMs = 0;
};

// A file counts as complete once nothing has been written to it for `quietMs`: its last write
// lies that far back, or it looks the same as at the previous look (`before`), which also
// covers a clock that disagrees with the file system's. An empty file is never complete.
Readiness JudgeFile(const std::optional<FileState>& before, const FileState& now,
                    std::int64_t nowNs, int quietMs);

// --- Keeping every game -------------------------------------------------------------------------

// What tells two recordings of a game apart: the game's identity when both replays give one,
// otherwise the file's size and the game's start time.
struct GameKey {
    std::int64_t Size = 0;
    std::optional<std::uint32_t> StartTime;  // none when the replay cannot be read
    std::string Identity = {};               // GameIdentityKey; empty when not known
};
// The one place that decides whether two files hold the same game; a file without a start time
// is the same game only as the same bytes, which the caller checks when this says "maybe".
enum class SameGameAnswer { No, Yes, SameBytesDecide };
SameGameAnswer SameRecordedGame(const GameKey& a, const GameKey& b);

// The letters of a matchup, team by team: "TvZ", "PTvZZ"; races given as the catalogue's codes
// (kRaceNames), any other as "X". Empty when there are no teams.
std::string Matchup(const std::vector<std::vector<std::uint8_t>>& teamRaces);

// "2026-12-13 2130 TvZ Fighting Spirit.rep": the start in local time, the matchup and the map,
// each left out when empty, with the characters a file name cannot hold on any common file
// system replaced by "_".
std::string GameCopyName(const std::tm& localStart, std::string_view matchup,
                         std::string_view map);

// `name`, or "stem (2).rep", "stem (3).rep", ... : the first that `taken` does not refuse.
std::string FreeName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// A file name with every character that Windows, macOS or Linux refuses replaced by "_" and
// trailing blanks and dots dropped; capped in length.
std::string SafeFileName(std::string_view name);

// --- Messages ---------------------------------------------------------------------------------

// "Added 1 new replay: a.rep", "Added 3 new replays: a.rep, b.rep, c.rep", with the first few
// names; notes how many had no readable game facts.
std::string AddedReplaysText(const std::vector<std::string>& names, std::size_t withoutFacts);

std::string FolderFaultText(const std::string& folder, FolderFault fault);
std::string FolderBackText(const std::string& folder);
std::string WatchLimitText(std::size_t limit, std::size_t wanted);

}  // namespace tallowin
