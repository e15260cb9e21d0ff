/*
 * Decodes the fixed-layout header section into ReplayFacts and later overlays names from the
 * separate player-names section. ParseHeader reads scalar fields at fixed offsets and text fields
 * through FieldText in the given encoding. It then walks the slot records, keeping computer and
 * human slots and sorting them into players and observers by network id. ApplyPlayerNames must run
 * after ParseHeader, because it looks names up by each kept player's Slot.
 */
#include "replayfile/Header.h"

#include "replayfile/ByteOrder.h"

namespace tallowin::replay {
namespace {

// Offsets within the header.
constexpr std::size_t kEngine = 0x00;
constexpr std::size_t kFrames = 0x01;
constexpr std::size_t kStartTime = 0x08;
constexpr std::size_t kTitle = 0x18;
// The title runs from 0x18 for 28 bytes, ending at 0x34, where the map width starts.
constexpr std::size_t kTitleBytes = 28;
constexpr std::size_t kMapWidth = 0x34;
constexpr std::size_t kMapHeight = 0x36;
constexpr std::size_t kAvailableSlots = 0x39;
constexpr std::size_t kSpeed = 0x3A;
constexpr std::size_t kGameType = 0x3C;
constexpr std::size_t kGameSubType = 0x3E;
constexpr std::size_t kHost = 0x48;
constexpr std::size_t kHostBytes = 24;
constexpr std::size_t kMapName = 0x61;
constexpr std::size_t kMapNameBytes = 32;
constexpr std::size_t kSlots = 0xA1;
constexpr std::size_t kSlotBytes = 36;

// Offsets within a slot record.
constexpr std::size_t kSlotNetworkId = 4;
constexpr std::size_t kSlotType = 8;
constexpr std::size_t kSlotRace = 9;
constexpr std::size_t kSlotTeam = 10;
constexpr std::size_t kSlotName = 11;
// A name at offset 11 with 25 bytes ends at 36, which is exactly kSlotBytes, so it fills the rest
// of the record.
constexpr std::size_t kSlotNameBytes = 25;

constexpr std::uint8_t kComputerSlot = 1;
constexpr std::uint8_t kHumanSlot = 2;

// Network ids 128 through 131 are treated as observers.
bool IsObserver(std::int32_t networkId) { return networkId >= 128 && networkId <= 131; }

}  // namespace

void ParseHeader(std::span<const std::uint8_t, kHeaderBytes> header, TextOrigin origin,
                 ReplayFacts& facts) {
    facts.Engine = header[kEngine];
    facts.Frames = ReadU32(header, kFrames);
    facts.StartTime = ReadU32(header, kStartTime);
    facts.Title = FieldText(header.subspan(kTitle, kTitleBytes), origin);
    facts.MapWidth = ReadU16(header, kMapWidth);
    facts.MapHeight = ReadU16(header, kMapHeight);
    facts.AvailableSlots = header[kAvailableSlots];
    facts.Speed = header[kSpeed];
    facts.GameType = ReadU16(header, kGameType);
    facts.GameSubType = ReadU16(header, kGameSubType);
    facts.Host = FieldText(header.subspan(kHost, kHostBytes), origin);
    facts.MapName = FieldText(header.subspan(kMapName, kMapNameBytes), origin);

    // Clearing first lets a reused ReplayFacts be parsed again without its lists building up.
    facts.Players.clear();
    facts.Observers.clear();
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto record = header.subspan(kSlots + slot * kSlotBytes, kSlotBytes);
        const std::uint8_t type = record[kSlotType];
        const auto networkId = static_cast<std::int32_t>(ReadU32(record, kSlotNetworkId));
        // Slot types other than computer and human are skipped, so Players and Observers together
        // hold only those two kinds. Slot keeps the record's index, so the numbers can have gaps.
        if (type != kComputerSlot && type != kHumanSlot) continue;
        ReplayPlayer player;
        player.Slot = static_cast<int>(slot);
        player.NetworkId = networkId;
        player.Computer = type == kComputerSlot;
        player.Race = record[kSlotRace];
        player.TeamByte = record[kSlotTeam];
        player.Name = FieldText(record.subspan(kSlotName, kSlotNameBytes), origin);
        (IsObserver(networkId) ? facts.Observers : facts.Players).push_back(std::move(player));
    }
}

// Each player's entry is found at Slot × kPlayerNameBytes, so that entry must lie inside `names`.
// An empty entry leaves the name taken from the header, and the section is always decoded as
// UTF-8.
void ApplyPlayerNames(std::span<const std::uint8_t, kPlayerNamesBytes> names, ReplayFacts& facts) {
    const auto apply = [&names](ReplayPlayer& player) {
        const auto slot = static_cast<std::size_t>(player.Slot);
        std::string name =
            FieldText(names.subspan(slot * kPlayerNameBytes, kPlayerNameBytes), TextOrigin::Utf8);
        if (!name.empty()) player.Name = std::move(name);
    };
    for (ReplayPlayer& player : facts.Players) apply(player);
    for (ReplayPlayer& player : facts.Observers) apply(player);
}

}  // namespace tallowin::replay
