#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editing/EntryCommands.h"

namespace tallowin {

// Find moved replays: asks for a folder (starting at `lastFolder`, which then remembers the
// choice), walks its tree once and points each of `rows` (entries whose files are missing; all
// such entries when empty) at the file that holds its game, keeping every note and reading the
// new file's date and size. Reports what it did in a message; returns the status bar's summary,
// empty when the user stopped it.
QString RelinkMissingEntries(const EditingContext& context, std::string& lastFolder,
                             std::vector<std::size_t> rows = {});

// The rows whose files are missing, through the Wine prefix for Windows names.
std::vector<std::size_t> MissingFileRows(const Catalogue& catalogue);

struct DuplicateGameRows {
    std::vector<std::size_t> Rows;  // to select, ascending
    QString Status;
};

// Select duplicate games: the rows to select, all but one of each game held by several
// entries, and what the status bar says, counting the rows selected. Only rows `shown` by the
// list are selected; the copies are found among all entries, so that a game is never left
// without its kept copy. An entry naming the kept entry's file is no copy of the game and is
// never selected. Removes nothing.
DuplicateGameRows FindDuplicateGameRows(const Catalogue& catalogue,
                                        const std::function<bool(std::size_t row)>& shown);

}  // namespace tallowin
