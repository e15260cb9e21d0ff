// libFuzzer target over the replay reader and the game's analysis: any input must be read or
// refused with a ReplayError, within bounded memory and time, and whatever is read must print as
// valid UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "replayfile/Analysis.h"
#include "replayfile/Commands.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/Explode.h"
#include "replayfile/FactsFormat.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"
#include "replayfile/TextDecoding.h"

using namespace tallowin::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const ReplayFacts facts = ReadReplay(bytes, {true, true});
        MapToGameFacts(facts);
        if (!IsValidUtf8(FactsToJson("fuzz.rep", facts)) ||
            !IsValidUtf8(FactsToTable("fuzz.rep", facts))) {
            __builtin_trap();
        }
    } catch (const ReplayError&) {
    }
    try {
        const GameAnalysis game = AnalyseReplay(bytes);
        if (!IsValidUtf8(AnalysisToJson("fuzz.rep", game)) ||
            !IsValidUtf8(AnalysisToTable("fuzz.rep", game))) {
            __builtin_trap();
        }
    } catch (const ReplayError&) {
    }

    // The decoder and the command walk also take the raw input, which reaches them more often
    // than through a container whose every length must first hold.
    static std::array<std::uint8_t, 8192> out;
    Explode(bytes, out);
    WalkCommands(bytes, [](const Command&) {});
    // The analysis of the raw input as a commands section, for players of network ids 0 to 7 and
    // an observer.
    static const ReplayFacts players = [] {
        ReplayFacts facts;
        facts.Frames = 10'000;
        for (int i = 0; i < 8; ++i) facts.Players.push_back({i, i, false, 0, 1, "p", false});
        facts.Observers.push_back({8, 128, false, 0, 0, "o", false});
        facts.Teams = {{1, {0, 1, 2, 3}, 0}, {2, {4, 5, 6, 7}, 0}};
        return facts;
    }();
    const GameAnalysis game = AnalyseCommands(players, bytes);
    if (!IsValidUtf8(AnalysisToJson("fuzz.rep", game))) __builtin_trap();
    return 0;
}
