/*
 * Reads a replay's game facts, following Windows names through the Wine prefix, and turns reader
 * failures and reading notes into message text.
 */
#include "games/GameFactsReading.h"

#include "catalogue/Text.h"
#include "platform/EntryPaths.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace tallowin {

GameFactsReading ReadGameFacts(const std::string& path) {
    replay::ReadOptions options;
    options.EstimateWinner = true;
    try {
        return {replay::MapToGameFacts(replay::ReadReplayFile(platform::LocalEntryPath(path), options)), {}};
    } catch (const replay::ReplayError& error) {
        return {std::nullopt, error.what()};
    }
}

std::optional<std::string> FillGameFacts(TReplayEntry& entry) {
    const GameFactsReading reading = ReadGameFacts(entry.FileName);
    if (!reading.Facts) return reading.Error;
    replay::ApplyGameFacts(*reading.Facts, entry);
    return std::nullopt;
}

std::string ReplayReadErrorText(const std::string& reason) {
    return "The replay could not be read: " + reason;
}

std::string GameFactsNotesText(const std::vector<std::string>& notes) {
    std::string text = "The facts of the game were read from the replay, with these notes:";
    for (const std::string& note : notes) {
        // Skipping empty notes also keeps sentence[0] and back() off an empty string.
        if (note.empty()) continue;
        std::string sentence = note;
        sentence[0] = static_cast<char>(FoldAscii(static_cast<unsigned char>(sentence[0])));
        // A note that already ends in a full stop keeps it; any other gets one.
        if (sentence.back() != '.') sentence += '.';
        text += "\n" + sentence;
    }
    return text;
}

}  // namespace tallowin
