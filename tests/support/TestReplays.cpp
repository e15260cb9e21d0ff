/*
 * Turns each kind of test replay into a draft for the replay builder and builds it. Damaged and
 * Truncated are spoilt afterwards, at offsets the builder reports for its parts. WriteTestReplay
 * writes the result to disk, while GameBytes and LayoutBytes build two-player drafts directly and
 * return the raw bytes for the caller to place.
 */
#include "support/TestReplays.h"

#include <string_view>

#include "ReplayBuilder.h"
#include "replayfile/ReplayFacts.h"
#include "support/Files.h"

namespace tallowin::test {
namespace {

namespace rt = replay::testing;
using replay::Generation;

// Starts from the builder's two-player draft and replaces the header fields, the four slots, the
// player names and the commands, so the base game's own players and commands do not leak in.
rt::ReplayDraft TeamGame() {
    rt::ReplayDraft draft = rt::TwoPlayerGame(Generation::Modern121);
    draft.header.engine = 0;
    draft.header.frames = 30979;
    draft.header.map = rt::Text("Fighting Spirit");
    draft.header.availableSlots = 4;
    draft.header.subType = 2;
    draft.header.slots = {{0, 0, 2, replay::kReplayTerran, 1, "A1"},
                          {1, 1, 2, replay::kReplayZerg, 1, "A2"},
                          {2, 2, 2, replay::kReplayProtoss, 2, "B1"},
                          {3, 3, 2, replay::kReplayZerg, 2, "B2"}};
    draft.names = rt::PlayerNames({{0, "A1"}, {1, "A2"}, {2, "B1"}, {3, "B2"}});
    draft.commands = rt::Block(900, {rt::CommandBytes(2, 0x57, {1})});
    return draft;
}

// Damaged and Truncated take the team game's draft unchanged; they differ from it only after
// building, in WriteTestReplay.
rt::ReplayDraft Draft(TestReplay replay) {
    switch (replay) {
        case TestReplay::TeamGame:
        case TestReplay::Damaged:
        case TestReplay::Truncated:
            return TeamGame();
        // The team game with the third slot (B1) moved to team 1 and the header's subType changed
        // from 2 to 3.
        case TestReplay::UnevenGame: {
            rt::ReplayDraft draft = TeamGame();
            draft.header.subType = 3;
            draft.header.slots[2].team = 1;
            return draft;
        }
        case TestReplay::UndecidedGame: {
            rt::ReplayDraft draft = rt::TwoPlayerGame(Generation::Modern121);
            draft.commands = rt::Block(10, {rt::CommandBytes(1, 0x1F, {0x40, 0})});
            return draft;
        }
        case TestReplay::FreeForAll: {
            rt::ReplayDraft draft = rt::TwoPlayerGame(Generation::Modern121);
            draft.header.gameType = replay::kMelee;
            draft.header.availableSlots = 3;
            draft.header.slots.push_back({2, 2, 2, replay::kReplayTerran, 3, "Charlie"});
            draft.names = rt::PlayerNames({{0, "Alpha"}, {1, "Bravo"}, {2, "Charlie"}});
            draft.commands =
                rt::Block(900, {rt::CommandBytes(1, 0x57, {1}), rt::CommandBytes(2, 0x57, {1})});
            return draft;
        }
    }
    // Reached only for a value outside the listed enumerators, which gets an empty draft.
    return {};
}

}  // namespace

std::string WriteTestReplay(const std::filesystem::path& path, TestReplay replay) {
    const rt::BuiltReplay built = rt::Build(Draft(replay));
    rt::Bytes bytes = built.bytes;
    // XOR with 0xFF flips every bit, so the byte at the header's offset changes whatever its value
    // was.
    if (replay == TestReplay::Damaged) bytes[built.offsets.at("header")] ^= 0xFF;
    // Keeps exactly three bytes past the offset where the commands start.
    if (replay == TestReplay::Truncated) bytes.resize(built.offsets.at("commands") + 3);
    return WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The races are set explicitly so that the game is Terran against Zerg whatever the base draft
// holds.
std::string GameBytes(std::uint32_t startTime, const std::string& map) {
    rt::ReplayDraft draft = rt::TwoPlayerGame(Generation::Modern121);
    draft.header.startTime = startTime;
    draft.header.map = rt::Text(map);
    draft.header.slots[0].race = replay::kReplayTerran;
    draft.header.slots[1].race = replay::kReplayZerg;
    const rt::Bytes bytes = rt::Build(draft).bytes;
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Only Before118 and From118To120 get their own layouts; Unknown and any other format are built as
// Modern121.
std::string LayoutBytes(ReplayFormat format, const std::string& map) {
    const Generation layout = format == ReplayFormat::Before118      ? Generation::Legacy
                              : format == ReplayFormat::From118To120 ? Generation::Zlib118
                                                                     : Generation::Modern121;
    rt::ReplayDraft draft = rt::TwoPlayerGame(layout);
    draft.header.map = rt::Text(map);
    const rt::Bytes bytes = rt::Build(draft).bytes;
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tallowin::test
