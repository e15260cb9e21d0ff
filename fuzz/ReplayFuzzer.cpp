// libFuzzer target over the replay reader: any input must be read or refused with a ReplayError,
// within bounded memory and time, and whatever is read must print as valid UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

    // The decoder and the command walk also take the raw input, which reaches them more often
    // than through a container whose every length must first hold.
    static std::array<std::uint8_t, 8192> out;
    Explode(bytes, out);
    WalkCommands(bytes, [](const Command&) {});
    return 0;
}
