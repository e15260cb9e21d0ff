/*
 * Builds long synthetic two-player 1.21 replays for the benchmarks. `Commands` makes a seeded
 * stream of frame blocks with one random action for each player, and `WriteLongGame` puts that
 * stream into a two-player draft, builds it and writes the bytes to a file.
 */
#include "support/LongGames.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

#include "ReplayBuilder.h"

namespace tallowin::bench {
namespace {

// 2400000/42 truncates to 57142 frames.
constexpr std::uint32_t kFrames = 40 * 60 * 1000 / 42;  // 40 minutes at the fastest speed
constexpr int kFramesPerAction = 5;
// Ties the header's constant to these two values, 57142/5 = 11428; changing one without the other
// stops the build.
static_assert(kLongGameActions == static_cast<int>(kFrames / kFramesPerAction));

namespace rt = tallowin::replay::testing;

rt::Bytes Commands(unsigned seed) {
    std::mt19937 random(seed);
    rt::Bytes stream;
    // Takes the low 8 bits of one engine output.
    const auto u8 = [&random] { return static_cast<std::uint8_t>(random() & 0xFF); };
    // One block every 5 frames, starting at frame 8 and ending below kFrames.
    for (std::uint32_t frame = 8; frame < kFrames; frame += kFramesPerAction) {
        std::vector<rt::Bytes> commands;
        // Each block holds exactly one command for each of the two players.
        for (std::uint8_t player = 0; player < 2; ++player) {
            // mt19937 gives 32-bit values, so each case below is exactly 1/8 likely; the default
            // case takes three of the eight values, which makes right clicks the most common
            // action at 3/8.
            switch (random() % 8) {
                case 0:  // select two units (1.21: four bytes a unit)
                    commands.push_back(
                        rt::CommandBytes(player, 0x63, {2, u8(), u8(), 0, 0, u8(), u8(), 0, 0}));
                    break;
                case 1:
                    commands.push_back(rt::CommandBytes(player, 0x13, {1, u8()}));  // hotkey
                    break;
                case 2:
                    commands.push_back(rt::CommandBytes(player, 0x1F, {u8(), 0}));  // train
                    break;
                case 3:  // build
                    commands.push_back(
                        rt::CommandBytes(player, 0x0C, {0x1E, u8(), 0, u8(), 0, 0x6A, 0}));
                    break;
                case 4:  // targeted order
                    commands.push_back(
                        rt::CommandBytes(player, 0x15, {u8(), 0, u8(), 0, 0, 0, 0xE4, 0, 0x0E, 0}));
                    break;
                default:  // right click
                    commands.push_back(
                        rt::CommandBytes(player, 0x14, {u8(), 0, u8(), 0, 0, 0, 0xE4, 0, 0}));
                    break;
            }
        }
        const rt::Bytes block = rt::Block(frame, commands);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    // The leave command comes at kFrames, after the last action block, from player index 1, the
    // second player.
    const rt::Bytes leave = rt::Block(kFrames, {rt::CommandBytes(1, 0x57, {1})});
    stream.insert(stream.end(), leave.begin(), leave.end());
    return stream;
}

}  // namespace

std::string WriteLongGame(const std::filesystem::path& folder, int game) {
    rt::ReplayDraft draft = rt::TwoPlayerGame(tallowin::replay::Generation::Modern121);
    // Overrides the draft's frame count so that it matches the command stream.
    draft.header.frames = kFrames;
    // Shifts the start time by game*3600, so each game gets a different header.
    draft.header.startTime += static_cast<std::uint32_t>(game) * 3600u;
    // Game n uses seed n+1, so the same game number always gives the same commands.
    draft.commands = Commands(static_cast<unsigned>(game) + 1);
    const rt::BuiltReplay built = rt::Build(draft);
    // An existing file at this path is overwritten.
    const std::string path = (folder / ("game" + std::to_string(game) + ".rep")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               static_cast<std::streamsize>(built.bytes.size()));
    return path;
}

}  // namespace tallowin::bench
