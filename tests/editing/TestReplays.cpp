/*
 * Writes replay files for tests from specs built with the replay builder. Spec picks a spec for
 * each TestReplay value, most of them variants of the four-player team game from TeamGame.
 * WriteTestReplay builds the bytes, spoils them for the Damaged and Truncated cases, and writes
 * them through WriteBytes, which first makes any missing folders.
 */
#include "TestReplays.h"

#include <fstream>

#include "ReplayBuilder.h"
#include "replayfile/ReplayFacts.h"

namespace tallowin::test {
namespace {

namespace rt = replay::testing;
using replay::Generation;

rt::ReplaySpec TeamGame() {
    rt::ReplaySpec spec = rt::TwoPlayerGame(Generation::Modern121);
    spec.header.engine = 0;
    spec.header.frames = 30979;
    spec.header.map = rt::Text("Fighting Spirit");
    spec.header.availableSlots = 4;
    spec.header.subType = 2;
    spec.header.slots = {{0, 0, 2, replay::kReplayTerran, 1, "A1"},
                         {1, 1, 2, replay::kReplayZerg, 1, "A2"},
                         {2, 2, 2, replay::kReplayProtoss, 2, "B1"},
                         {3, 3, 2, replay::kReplayZerg, 2, "B2"}};
    spec.names = rt::PlayerNames({{0, "A1"}, {1, "A2"}, {2, "B1"}, {3, "B2"}});
    spec.commands = rt::Block(900, {rt::CommandBytes(2, 0x57, {1})});
    return spec;
}

// Damaged and Truncated share the team game's spec; their damage is done to the built bytes in
// WriteTestReplay.
rt::ReplaySpec Spec(TestReplay replay) {
    switch (replay) {
        case TestReplay::TeamGame:
        case TestReplay::Damaged:
        case TestReplay::Truncated:
            return TeamGame();
        case TestReplay::UnevenGame: {
            rt::ReplaySpec spec = TeamGame();
            spec.header.subType = 3;
            // Slot 2 joins team 1, so the teams become uneven.
            spec.header.slots[2].team = 1;
            return spec;
        }
        case TestReplay::UndecidedGame: {
            rt::ReplaySpec spec = rt::TwoPlayerGame(Generation::Modern121);
            spec.commands = rt::Block(10, {rt::CommandBytes(1, 0x1F, {0x40, 0})});
            return spec;
        }
        case TestReplay::FreeForAll: {
            rt::ReplaySpec spec = rt::TwoPlayerGame(Generation::Modern121);
            spec.header.gameType = replay::kMelee;
            spec.header.availableSlots = 3;
            spec.header.slots.push_back({2, 2, 2, replay::kReplayTerran, 3, "Charlie"});
            spec.names = rt::PlayerNames({{0, "Alpha"}, {1, "Bravo"}, {2, "Charlie"}});
            spec.commands =
                rt::Block(900, {rt::CommandBytes(1, 0x57, {1}), rt::CommandBytes(2, 0x57, {1})});
            return spec;
        }
    }
    // Reached only for a value outside the listed cases, and gives a default spec.
    return {};
}

std::string WriteBytes(const std::filesystem::path& path, const char* data, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
    return path.string();
}

}  // namespace

std::string WriteTestReplay(const std::filesystem::path& path, TestReplay replay) {
    const rt::BuiltReplay built = rt::Build(Spec(replay));
    rt::Bytes bytes = built.bytes;
    // offsets.at throws std::out_of_range if the builder recorded no such section; here the
    // header's first byte has all its bits inverted.
    if (replay == TestReplay::Damaged) bytes[built.offsets.at("header")] ^= 0xFF;
    // Keeps only three bytes of the command section.
    if (replay == TestReplay::Truncated) bytes.resize(built.offsets.at("commands") + 3);
    return WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    return WriteBytes(path, text.data(), text.size());
}

}  // namespace tallowin::test
