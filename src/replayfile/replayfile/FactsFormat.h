#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "replayfile/Analysis.h"
#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

// Texts for the codes of the file, as tallowin-rep-info prints them.
std::string_view GenerationName(Generation generation);
std::string GameTypeName(std::uint16_t gameType);
std::string SpeedName(std::uint8_t speed);
std::string RaceName(std::uint8_t replayRace);
// "h:mm:ss" of frames at 42 ms, whole seconds.
std::string DurationText(std::uint32_t frames);
// "2016-10-23 13:47:02 UTC".
std::string UtcText(std::uint32_t unixSeconds);

// Appends `bytes` as a JSON string literal: quotes, backslashes and control characters escaped,
// every byte that is not part of valid UTF-8 written as \ufffd.
void AppendJsonString(std::string& out, std::string_view bytes);

// One JSON object on one line (no line end), with the facts and what a catalogue entry would get.
std::string FactsToJson(std::string_view fileName, const ReplayFacts& facts);

// The same facts as a readable block of lines, each ending in a line end.
std::string FactsToTable(std::string_view fileName, const ReplayFacts& facts);

// The facts with the game's analysis under "analysis" (keys as the README lists them).
std::string AnalysisToJson(std::string_view fileName, const GameAnalysis& game);
// The facts' table followed by the analysis: a table of players, build orders and the chat.
std::string AnalysisToTable(std::string_view fileName, const GameAnalysis& game);

}  // namespace tallowin::replay
