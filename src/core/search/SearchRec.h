#pragma once

#include <cstdint>
#include <string>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// Item indexes of the "At least" / "Equals" / "At most" lists.
enum CompareMode : std::uint8_t { kAtLeast = 0, kEquals = 1, kAtMost = 2 };
// Item indexes of the player team list.
enum PlayerTeamMode : std::uint8_t { kAnyTeam = 0, kWinnerTeam = 1, kDefeatedTeam = 2 };

inline constexpr TDateTime kDefaultSearchLength = 1.0 / 48;  // 0:30:00

// The search criteria. Only criteria whose flag is set take part; the others keep their values
// so that the dialog offers them again. Kept in memory only.
struct TReplaySearchRec {
    std::string MapName;
    std::string Comments;
    std::string PlayerName;
    std::int32_t GameType = 0;
    std::int32_t Rating = 0;
    TDateTime Length = kDefaultSearchLength;
    TPlatform Platform{true, std::string(kDefaultVersion)};
    std::uint8_t LengthMode = kAtLeast;
    std::uint8_t PlayerTeam = kAnyTeam;
    std::uint8_t RatingMode = kAtLeast;
    bool UseGameType = false;
    bool UseMapName = false;
    bool UsePlatform = false;
    bool UseComments = false;
    bool UseRating = false;
    bool UseLength = false;
    bool UsePlayer = false;

    friend bool operator==(const TReplaySearchRec&, const TReplaySearchRec&) = default;
};

// What the main window's creation does: GameType, LengthMode, Platform, PlayerTeam, Rating,
// RatingMode and Length get their defaults; texts and flags are left alone.
void SetSearchDefaults(TReplaySearchRec& rec);

bool AnyCriterionActive(const TReplaySearchRec& rec);

}  // namespace tallowin
