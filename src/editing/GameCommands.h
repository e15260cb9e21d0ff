#pragma once

#include <QString>
#include <cstddef>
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
    std::vector<std::size_t> Rows;  // to select
    QString Status;
};

// Select duplicate games: the rows to select, all but one of each game held by several
// entries, and what the status bar says. Removes nothing.
DuplicateGameRows FindDuplicateGameRows(const Catalogue& catalogue);

}  // namespace tallowin
