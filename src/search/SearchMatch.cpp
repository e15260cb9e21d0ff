/*
 * Tests one replay entry against the search record. The entry-only overload reads the entry's raw
 * texts and hands them to the overload that does the tests. Rating and length share one three-way
 * comparison.
 */
#include "search/SearchMatch.h"

#include <algorithm>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// The mode selects the comparison: kAtLeast is >=, kEquals is ==, kAtMost is <=. For example,
// value 3 against criterion 4 passes only kAtMost, and any other mode fails the criterion.
template <typename T>
bool Compares(std::uint8_t mode, T value, T criterion) {
    switch (mode) {
        case kAtLeast:
            return value >= criterion;
        case kEquals:
            return value == criterion;
        case kAtMost:
            return value <= criterion;
        default:
            return false;  // the dialog only ever stores 0, 1 or 2
    }
}

bool TeamHasPlayer(const std::array<std::string_view, kTeamSlots>& team, std::string_view name) {
    return std::any_of(team.begin(), team.end(),
                       [name](std::string_view player) { return ContainsText(player, name); });
}

// kAnyTeam searches both teams, winners first. kWinnerTeam or kDefeatedTeam searches just that
// team, and any other value matches no player.
bool HasPlayer(const EntryTexts& texts, const TReplaySearchRec& rec) {
    const bool winners = rec.PlayerTeam == kAnyTeam || rec.PlayerTeam == kWinnerTeam;
    const bool losers = rec.PlayerTeam == kAnyTeam || rec.PlayerTeam == kDefeatedTeam;
    return (winners && TeamHasPlayer(texts.Winners, rec.PlayerName)) ||
           (losers && TeamHasPlayer(texts.Losers, rec.PlayerName));
}

}  // namespace

bool MatchesSearch(const TReplayEntry& entry, const TReplaySearchRec& rec) {
    return MatchesSearch(entry, RawTexts(entry), rec);
}

bool MatchesSearch(const TReplayEntry& entry, const EntryTexts& texts,
                   const TReplaySearchRec& rec) {
    if (rec.UseGameType && entry.GameType != rec.GameType) return false;
    if (rec.UseMapName && !ContainsText(texts.Map, rec.MapName)) return false;
    // The Broodwar flag must be equal, while the version is matched by containment; either failing
    // rejects the entry.
    if (rec.UsePlatform && (entry.Platform.Broodwar != rec.Platform.Broodwar ||
                            !ContainsText(texts.Version, rec.Platform.Version))) {
        return false;
    }
    if (rec.UseComments && !SameText(texts.Comments, rec.Comments)) return false;
    // Rating and length are compared on the entry's own values, not its texts.
    if (rec.UseRating && !Compares(rec.RatingMode, entry.Rating, rec.Rating)) return false;
    if (rec.UseLength && !Compares(rec.LengthMode, entry.Length, rec.Length)) return false;
    if (rec.UsePlayer && !HasPlayer(texts, rec)) return false;
    return true;
}

}  // namespace tallowin
