#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tallowin {

// A replay file found by the walk of the folder tree.
struct FoundFile {
    std::string Path;
    std::int64_t Size = 0;
};

// The facts of a found file's header that tell whether it holds an entry's game, in the
// catalogue's terms: map and names as the entry holds them, the length as its Length does.
struct HeaderGame {
    std::string Map;
    TDateTime Length = 0;
    std::vector<std::string> Players;
};

// The header game of a file; none when the file cannot be read as a replay.
using HeaderGameReader = std::function<std::optional<HeaderGame>(const std::string& path)>;

struct RelinkPlan {
    std::vector<std::pair<std::size_t, std::string>> Relinked;  // row, the file it moves to
    std::vector<std::size_t> Missing;                           // no file found
    // Rows that several files fit equally well, with those files: never guessed.
    std::vector<std::pair<std::size_t, std::vector<std::string>>> Ambiguous;
    std::size_t UnreadableFiles = 0;  // headers that were needed but could not be read
};

// The last component of a path written with either separator.
std::string FileNamePart(const std::string& path);

// Whether the header's game is the entry's: the same map and, within one second, the same
// length, and every player of the entry's teams among the header's players (names without
// regard to a-z case; a header name cut by its 25-byte field matches the longer name it starts).
// An entry without players never matches: bulk-added entries have no game to compare.
bool EntryDescribesGame(const TReplayEntry& entry, const HeaderGame& game);

// For each of `rows` (whose files are missing), the file of `files` it moves to: the one file
// with the entry's name (without regard to case) and size; of several such, the one whose
// header holds the entry's game; with none by name, the one file of the entry's size whose header
// holds its game. A choice between several is never made: the row is ambiguous. Each header is
// read at most once, and only those of files whose size some entry has.
RelinkPlan PlanRelink(const Catalogue& catalogue, const std::vector<std::size_t>& rows,
                      const std::vector<FoundFile>& files, const HeaderGameReader& readHeader);

}  // namespace tallowin
