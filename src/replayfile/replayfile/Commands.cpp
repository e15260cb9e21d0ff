#include "replayfile/Commands.h"

#include <algorithm>
#include <array>

#include "replayfile/ByteOrder.h"

namespace tallowin::replay {
namespace {

// Parameter lengths by command type, from the public descriptions of the command format.
// Negative values mark the types whose length depends on their parameters.
constexpr int kUnknown = -1;
constexpr int kUnitList16 = -2;  // a count byte, then one 2-byte unit tag per unit
constexpr int kUnitList32 = -3;  // from 1.21: a count byte, then 4 bytes per unit
constexpr int kNamed = -4;       // 4 bytes, then a NUL-terminated file name

constexpr std::array<int, 256> BuildLengths() {
    std::array<int, 256> t{};
    t.fill(kUnknown);
    const auto set = [&t](std::uint8_t type, int length) { t[type] = length; };
    set(0x05, 0);            // keep alive
    set(0x06, kNamed);       // save game
    set(0x07, kNamed);       // load game
    set(0x08, 0);            // restart game
    set(0x09, kUnitList16);  // select
    set(0x0A, kUnitList16);  // shift select
    set(0x0B, kUnitList16);  // shift deselect
    set(0x0C, 7);            // build
    set(0x0D, 2);            // vision
    set(0x0E, 4);            // alliance
    set(0x0F, 1);            // game speed
    set(0x10, 0);            // pause
    set(0x11, 0);            // resume
    set(0x12, 4);            // cheat
    set(0x13, 2);            // hotkey
    set(0x14, 9);            // right click
    set(0x15, 10);           // targeted order
    set(0x18, 0);            // cancel build
    set(0x19, 0);            // cancel morph
    set(0x1A, 1);            // stop
    set(0x1B, 0);            // carrier stop
    set(0x1C, 0);            // reaver stop
    set(0x1D, 0);            // order nothing
    set(0x1E, 1);            // return cargo
    set(0x1F, 2);            // train
    set(0x20, 2);            // cancel train
    set(0x21, 1);            // cloak
    set(0x22, 1);            // decloak
    set(0x23, 2);            // unit morph
    set(0x25, 1);            // unsiege
    set(0x26, 1);            // siege
    set(0x27, 0);            // train fighter
    set(0x28, 1);            // unload all
    set(0x29, 2);            // unload
    set(0x2A, 0);            // merge archon
    set(0x2B, 1);            // hold position
    set(0x2C, 1);            // burrow
    set(0x2D, 1);            // unburrow
    set(0x2E, 0);            // cancel nuke
    set(0x2F, 4);            // lift off
    set(0x30, 1);            // research
    set(0x31, 0);            // cancel research
    set(0x32, 1);            // upgrade
    set(0x33, 0);            // cancel upgrade
    set(0x34, 0);            // cancel addon
    set(0x35, 2);            // building morph
    set(0x36, 0);            // stim
    set(0x37, 6);            // sync
    set(0x38, 0);            // voice enable
    set(0x39, 0);            // voice disable
    set(0x3A, 1);            // voice squelch
    set(0x3B, 1);            // voice unsquelch
    set(0x3C, 0);            // start game
    set(0x3D, 1);            // download percentage
    set(0x3E, 5);            // change game slot
    set(0x3F, 7);            // new net player
    set(0x40, 17);           // joined game
    set(0x41, 2);            // change race
    set(0x42, 1);            // team game team
    set(0x43, 1);            // use map settings team
    set(0x44, 2);            // melee team
    set(0x45, 2);            // swap players
    set(0x48, 12);           // saved data
    set(0x54, 0);            // briefing start
    set(0x55, 1);            // latency
    set(0x56, 9);            // replay speed
    set(0x57, 1);            // leave game
    set(0x58, 4);            // minimap ping
    set(0x5A, 0);            // merge dark archon
    set(0x5B, 0);            // make game public
    set(0x5C, 81);           // chat
    set(0x60, 11);           // right click (1.21)
    set(0x61, 12);           // targeted order (1.21)
    set(0x62, 4);            // unload (1.21)
    set(0x63, kUnitList32);  // select (1.21)
    set(0x64, kUnitList32);  // shift select (1.21)
    set(0x65, kUnitList32);  // shift deselect (1.21)
    return t;
}

constexpr std::array<int, 256> kParameterLengths = BuildLengths();

constexpr std::size_t kBlockHeaderBytes = 5;  // u32 frame, u8 byte count

}  // namespace

std::optional<std::size_t> CommandParameterLength(std::uint8_t type,
                                                  std::span<const std::uint8_t> rest) {
    const int length = kParameterLengths[type];
    switch (length) {
        case kUnknown:
            return std::nullopt;
        case kUnitList16:
        case kUnitList32:
            if (rest.empty()) return std::nullopt;
            return 1 + std::size_t{rest[0]} * (length == kUnitList16 ? 2 : 4);
        case kNamed: {
            if (rest.size() < 4) return std::nullopt;
            const auto name = rest.subspan(4);
            const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
            if (end == name.end()) return std::nullopt;
            return 4 + static_cast<std::size_t>(end - name.begin()) + 1;
        }
        default:
            return static_cast<std::size_t>(length);
    }
}

CommandWalk WalkCommands(std::span<const std::uint8_t> section,
                         const std::function<void(const Command&)>& visit) {
    CommandWalk walk;
    std::size_t at = 0;
    while (at < section.size()) {
        if (section.size() - at < kBlockHeaderBytes) {
            walk.end = CommandWalk::End::Broken;
            return walk;
        }
        const std::uint32_t frame = ReadU32(section, at);
        const std::size_t blockBytes = section[at + 4];
        at += kBlockHeaderBytes;
        if (blockBytes > section.size() - at) {
            walk.end = CommandWalk::End::Broken;
            walk.Frame = frame;
            return walk;
        }
        auto block = section.subspan(at, blockBytes);
        at += blockBytes;
        while (!block.empty()) {
            if (block.size() < 2) {
                walk.end = CommandWalk::End::Broken;
                walk.Frame = frame;
                return walk;
            }
            Command command{frame, block[0], block[1], {}};
            const auto rest = block.subspan(2);
            const auto length = CommandParameterLength(command.Type, rest);
            if (kParameterLengths[command.Type] == kUnknown) {
                walk.end = CommandWalk::End::UnknownCommand;
                walk.Frame = frame;
                walk.Type = command.Type;
                return walk;
            }
            if (!length || *length > rest.size()) {
                walk.end = CommandWalk::End::Broken;
                walk.Frame = frame;
                return walk;
            }
            command.Parameters = rest.first(*length);
            visit(command);
            ++walk.Commands;
            block = rest.subspan(*length);
        }
    }
    return walk;
}

}  // namespace tallowin::replay
