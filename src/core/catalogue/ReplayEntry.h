#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallowin {

// Days since 30 December 1899, 00:00; the whole part is the date, the fraction the time of day.
using TDateTime = double;

// A Windows colour value: red in bits 0..7, green in 8..15, blue in 16..23.
using TColor = std::uint32_t;

struct TTeamPlayer {
    std::string Name;
    std::uint8_t Race = 0;

    friend bool operator==(const TTeamPlayer&, const TTeamPlayer&) = default;
};

struct TPlatform {
    bool Broodwar = false;
    std::string Version;

    friend bool operator==(const TPlatform&, const TPlatform&) = default;
};

inline constexpr int kTeamSlots = 4;

// One catalogue entry. Strings hold the bytes exactly as the catalogue file holds them.
struct TReplayEntry {
    std::string FileName;
    std::string Map;
    std::string Comments;
    TDateTime FileDate = 0;
    std::int32_t FileSize = 0;
    std::int32_t GameType = 0;
    std::int32_t Rating = 0;
    std::array<TTeamPlayer, kTeamSlots> Winners;
    std::array<TTeamPlayer, kTeamSlots> Losers;
    TDateTime Length = 0;
    TPlatform Platform;

    friend bool operator==(const TReplayEntry&, const TReplayEntry&) = default;
};

enum RaceCode : std::uint8_t { kProtoss = 0, kTerran = 1, kZerg = 2 };

inline constexpr std::array<std::string_view, 3> kRaceNames = {"Protoss", "Terran", "Zerg"};
// Items of the game type lists of the dialogs; the item index is the game type code.
inline constexpr std::array<std::string_view, 4> kGameTypeItems = {"1X1", "2X2", "3X3", "4X4"};
// Captions of the rating menu and list; the item index is the rating.
inline constexpr std::array<std::string_view, 11> kRatingCaptions = {
    "0 (Didn't watch yet)", "1 (Lame)", "2 (Very bad)", "3 (Worse)",  "4 (Bad)",   "5 (Normal)",
    "6 (OK)",               "7 (Good)", "8 (Better)",   "9 (Very good)", "10 (Papa)"};
// First platform list: item 0 is StarCraft (Broodwar false), item 1 Brood War.
inline constexpr std::array<std::string_view, 2> kPlatformItems = {"Starcraft",
                                                                   "Starcraft: Broodwar"};
// Versions offered by the editable version list; any other text may be typed.
inline constexpr std::array<std::string_view, 4> kVersionItems = {"SOACraft", "1.08 alpha", "1.08",
                                                                  "1.08b"};
inline constexpr std::string_view kDefaultVersion = "1.08b";

// Number of player slots per team that a game type uses: code + 1, clamped to 1..4 so that a
// hand-edited code outside the table still names a sensible set of slots.
int SlotsInUse(std::int32_t gameType);

// Whether slot (1..4) of each team is in use for the game type.
bool SlotInUse(std::int32_t gameType, int slot);

}  // namespace tallowin
