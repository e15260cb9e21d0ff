/*
 * Tests the command section reader. CommandParameterLength gives the number of parameter bytes
 * after a type byte, reading a count or a name where the length varies. WalkCommands relies on
 * those lengths to visit each command of each frame block. When the bytes cannot be followed, it
 * stops and reports why, at which frame and after how many commands.
 */
#include "replayfile/Commands.h"

#include <gtest/gtest.h>

#include "ReplayBuilder.h"

namespace tallowin::replay {
namespace {

using namespace testing;

TEST(CommandParameterLength, FixedAndVariableLengths) {
    struct Case {
        std::uint8_t type;
        Bytes rest;
        std::optional<std::size_t> length;
    } cases[] = {
        {0x57, {1}, 1},                                // leave game
        {0x5C, {}, 81},                                // chat: the length does not need the bytes
        {0x14, {}, 9},                                 // right click
        {0x60, {}, 11},                                // right click from 1.21
        {0x09, {3, 1, 0, 2, 0, 3, 0}, 7},              // select three units
        {0x0B, {0}, 1},                                // deselect nothing
        {0x63, {2, 1, 0, 0, 0, 2, 0, 0, 0}, 9},        // 1.21 select: 4 bytes per unit
        {0x09, {}, std::nullopt},                      // no count byte
        {0x06, {1, 2, 3, 4, 'a', 'b', 0, 9}, 7},       // save game: 4 bytes and a named file
        {0x07, {1, 2, 3, 4, 'a', 'b'}, std::nullopt},  // the name never ends
        {0x99, {}, std::nullopt},                      // a type whose length is not known
        {0x00, {}, std::nullopt},
    };
    // A select takes 1 count byte plus 2 per unit, and the 1.21 select 1 plus 4. A save game takes
    // 4 bytes plus a NUL-ended name: "ab" gives 4 + 2 + 1 = 7, and the trailing 9 is not counted.
    // The result is nullopt when the needed bytes are missing or the type is not known.
    for (const Case& c : cases) {
        EXPECT_EQ(CommandParameterLength(c.type, c.rest), c.length) << int(c.type);
    }
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(WalkCommands, VisitsEveryCommandWithItsFrameAndPlayer) {
    // An empty block at frame 200 yields no command but does not end the walk.
    const Bytes section = Join({
        Block(104, {CommandBytes(1, 0x09, {2, 5, 0, 6, 0}), CommandBytes(1, 0x13, {0, 3})}),
        Block(200, {}),
        Block(300, {CommandBytes(4, 0x57, {1})}),
    });
    std::vector<Command> seen;
    // The callback sees commands in section order, and walk.Commands counts them.
    const CommandWalk walk = WalkCommands(section, [&](const Command& c) { seen.push_back(c); });
    EXPECT_EQ(walk.end, CommandWalk::End::Complete);
    EXPECT_EQ(walk.Commands, 3u);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Frame, 104u);
    EXPECT_EQ(seen[0].Player, 1);
    EXPECT_EQ(seen[0].Type, 0x09);
    EXPECT_EQ(seen[0].Parameters.size(), 5u);
    EXPECT_EQ(seen[1].Type, 0x13);
    EXPECT_EQ(seen[2].Frame, 300u);
    EXPECT_EQ(seen[2].Player, 4);
    ASSERT_EQ(seen[2].Parameters.size(), 1u);
    EXPECT_EQ(seen[2].Parameters[0], 1);
}

TEST(WalkCommands, StopsWhereItCannotFollow) {
    const Bytes good = Block(10, {CommandBytes(0, 0x1F, {0x40, 0})});
    Bytes blockPastEnd = Block(30, {CommandBytes(0, 0x57, {1})});
    // Byte 4 of the block is altered so that, as the case name says, the block reaches past the
    // section's end.
    blockPastEnd[4] = 9;
    struct Case {
        const char* name;
        Bytes section;
        CommandWalk::End end;
        std::size_t commands;
        std::uint32_t frame;
    } cases[] = {
        {"empty", {}, CommandWalk::End::Complete, 0, 0},
        {"unknown type",
         Join({good, Block(20, {CommandBytes(0, 0x99), CommandBytes(0, 0x57, {1})})}),
         CommandWalk::End::UnknownCommand, 1, 20},
        {"block past the end", Join({good, blockPastEnd}), CommandWalk::End::Broken, 1, 30},
        {"command past its block", Join({good, Block(40, {CommandBytes(0, 0x14, {1, 2, 3})})}),
         CommandWalk::End::Broken, 1, 40},
        {"lone player byte", Join({good, Block(50, {Bytes{0}})}), CommandWalk::End::Broken, 1, 50},
        {"partial block header", Join({good, Bytes{1, 2, 3}}), CommandWalk::End::Broken, 1, 0},
    };
    // Commands counts those visited before the stop. Frame is the frame of the block where the
    // walk stopped, and 0 when not even a block header could be read.
    for (const Case& c : cases) {
        const CommandWalk walk = WalkCommands(c.section, [](const Command&) {});
        EXPECT_EQ(walk.end, c.end) << c.name;
        EXPECT_EQ(walk.Commands, c.commands) << c.name;
        EXPECT_EQ(walk.Frame, c.frame) << c.name;
    }
    // On an unknown command the walk also reports the type byte it could not size.
    const CommandWalk unknown = WalkCommands(cases[1].section, [](const Command&) {});
    EXPECT_EQ(unknown.Type, 0x99);
}

}  // namespace
}  // namespace tallowin::replay
