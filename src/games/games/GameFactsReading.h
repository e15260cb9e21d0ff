#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ReplayEntry.h"
#include "replayfile/EntryMapping.h"

namespace tallowin {

// The game facts of a replay file, or, when it cannot be read, the reader's reason in plain
// words ("the file is damaged: ...").
struct GameFactsReading {
    std::optional<replay::GameFacts> Facts;
    std::string Error;
};

// Reads the file with the winner estimate: the estimate is what fills the victorious team. A
// Windows name is found through the Wine prefix.
GameFactsReading ReadGameFacts(const std::string& path);

// Writes the facts of the entry's file into it; the reason when the file cannot be read, and
// then the entry is left as it was.
std::optional<std::string> FillGameFacts(TReplayEntry& entry);

// "The replay could not be read: " and the reason.
std::string ReplayReadErrorText(const std::string& reason);

// One message for the notes that came with the facts: a heading, then each note as a sentence
// of its own line.
std::string GameFactsNotesText(const std::vector<std::string>& notes);

}  // namespace tallowin
