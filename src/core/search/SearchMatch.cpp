/*
 * Tests one entry against the search criteria. Numbers are compared through Compares with the
 * stored mode. Texts go through ContainsFolded or SameFolded, which take an ASCII path without
 * copying and otherwise fold both sides into buffers and search the bytes. The two-argument
 * MatchesSearch reads the entry's raw texts, and the three-argument one reads the texts it is
 * given.
 */
#include "search/SearchMatch.h"

#include <algorithm>
#include <string>

#include "catalogue/Text.h"
#include "search/FilterText.h"

namespace tallowin {
namespace {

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

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts are compared as the filter compares them, every letter folded ("É" as "é", "Д" as
// "д"). Most texts are ASCII, where folding a to z is all there is to it and nothing is copied.
bool ContainsFolded(std::string_view haystack, std::string_view needle) {
    // An empty needle matches nothing, unlike ContainsBytes, where it matches everywhere.
    if (needle.empty()) return false;
    if (IsAscii(haystack) && IsAscii(needle)) return ContainsText(haystack, needle);
    // Reused within each thread, so the buffers keep their capacity from row to row and calls on
    // different threads never share them.
    thread_local std::string foldedHaystack;
    thread_local std::string foldedNeedle;
    foldedHaystack.clear();
    foldedNeedle.clear();
    AppendFolded(foldedHaystack, haystack);
    AppendFolded(foldedNeedle, needle);
    return ContainsBytes(foldedHaystack, foldedNeedle);
}

bool SameFolded(std::string_view a, std::string_view b) {
    // Whole texts: "gg" matches "GG" but not "gg wp".
    if (IsAscii(a) && IsAscii(b)) return SameText(a, b);
    return Folded(a) == Folded(b);
}

bool TeamHasPlayer(const std::array<std::string_view, kTeamSlots>& team, std::string_view name) {
    // Containment, so "bob" also finds "bobby".
    return std::any_of(team.begin(), team.end(),
                       [name](std::string_view player) { return ContainsFolded(player, name); });
}

bool HasPlayer(const EntryTexts& texts, const TReplaySearchRec& rec) {
    // A PlayerTeam outside 0 to 2 selects neither team, so the player criterion then fails.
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
    if (rec.UseMapName && !ContainsFolded(texts.Map, rec.MapName)) return false;
    if (rec.UsePlatform && (entry.Platform.Broodwar != rec.Platform.Broodwar ||
                            !ContainsFolded(texts.Version, rec.Platform.Version))) {
        return false;
    }
    if (rec.UseComments && !SameFolded(texts.Comments, rec.Comments)) return false;
    if (rec.UseRating && !Compares(rec.RatingMode, entry.Rating, rec.Rating)) return false;
    if (rec.UseLength && !Compares(rec.LengthMode, entry.Length, rec.Length)) return false;
    if (rec.UsePlayer && !HasPlayer(texts, rec)) return false;
    return true;
}

}  // namespace tallowin
