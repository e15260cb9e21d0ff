/*
 * Builds a two-player Modern121 replay draft, sets its start time and map, makes slot 0 Terran and
 * slot 1 Zerg, and returns the built replay's bytes as a string.
 */
#include "WatchReplays.h"

#include "ReplayBuilder.h"
#include "replayfile/ReplayFacts.h"

namespace tallowin::test {

std::string GameBytes(std::uint32_t startTime, const std::string& map) {
    namespace rt = replay::testing;
    rt::ReplayDraft draft = rt::TwoPlayerGame(replay::Generation::Modern121);
    draft.header.startTime = startTime;
    draft.header.map = rt::Text(map);
    draft.header.slots[0].race = replay::kReplayTerran;
    draft.header.slots[1].race = replay::kReplayZerg;
    const rt::Bytes bytes = rt::Build(draft).bytes;
    // The unsigned bytes are reinterpreted as chars, so the string holds the replay byte for byte.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tallowin::test
