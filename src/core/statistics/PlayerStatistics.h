#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/AliasSettings.h"
#include "catalogue/ReplayEntry.h"
#include "search/FilterText.h"

namespace tallowin {

// Rows of the race breakdowns: the three races, then every other code (Random, as other
// programs write it, or unknown) as one race of its own.
inline constexpr int kRaceRows = 4;
inline constexpr int kOtherRace = 3;
std::string_view RaceRowName(int race);

// The games of a player and how they ended. A game whose side did not win and whose other
// side names no winner counts as played only, as does one where the player stands on both.
struct GameRecord {
    int games = 0;
    int wins = 0;
    int losses = 0;
    // Wins among the games won or lost, in percent; nothing while none was.
    std::optional<double> WinPercent() const;
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// One line of the player table.
struct PlayerSummary {
    std::string name;                // as first met (an alias group: its first name), UTF-8
    std::vector<std::string> names;  // every name counted for the player, the shown one first
    GameRecord record;
    int mostPlayedRace = -1;  // the race row of most games (the lower on a tie), -1 for none
    // Dates of the first and last game; entries without a date (0) are left out.
    std::optional<TDateTime> firstGame;
    std::optional<TDateTime> lastGame;
};

// One row of a breakdown of a player's page, with the filter that shows exactly its games.
struct BreakdownRow {
    std::string label;
    GameRecord record;
    std::string filter;
};

struct PlayerPage {
    PlayerSummary summary;
    std::vector<BreakdownRow> byRace;            // the player's own race
    std::vector<BreakdownRow> byMatchup;         // 1x1 games: own race against the opponent's
    std::vector<BreakdownRow> byMap;             // most games first
    std::vector<BreakdownRow> byGameType;        // 1X1 to 4X4
    std::vector<BreakdownRow> byMonth;           // oldest first; "No date" last
    std::vector<BreakdownRow> opponents;         // players of the other team, most games first
    std::optional<double> averageLengthSeconds;  // over the games with a length
    std::optional<double> averageRating;         // over the rated games (rating above 0)
};

// The catalogue counted by player. Names are told apart as the filter tells them: decoded as
// the list decodes them, folded, without blanks at either end; an empty name is no player. An
// alias group counts as one player. Only the slots the game type uses count.
class PlayerStatistics final {
public:
    PlayerStatistics() = default;
    static PlayerStatistics Count(std::span<const TReplayEntry> entries, const TextDecoder& decode,
                                  const AliasGroups& aliases = {});

    // In the order first met in the catalogue.
    const std::vector<PlayerSummary>& Players() const { return players_; }
    // The player of a name (or of any name of its alias group), as compared by the filter.
    std::optional<std::size_t> Find(std::string_view name) const;
    PlayerPage Page(std::size_t player) const;
    std::size_t GameCount() const { return games_.size(); }

private:
    static constexpr std::uint32_t kNoMap = 0xFFFFFFFF;
    // One entry, as counting needs it: players as numbers, one per slot in use (kNobody when
    // empty), the winners' slots first.
    static constexpr std::uint32_t kNobody = 0xFFFFFFFF;
    struct Game {
        std::int32_t month = 0;  // yyyymm, 0 without a date
        std::int32_t lengthSeconds = 0;
        std::uint32_t map = 0;
        std::uint8_t gameType = 0;
        std::uint8_t slotCount = 1;
        std::uint8_t rating = 0;
        bool winnerNamed = false;
        std::uint32_t player[2 * kTeamSlots]{};
        std::uint8_t race[2 * kTeamSlots]{};
    };

    std::vector<PlayerSummary> players_;
    std::unordered_map<std::string, std::size_t> byKey_;  // folded trimmed name -> player
    std::vector<std::string> maps_;                       // shown spelling of each map
    std::vector<Game> games_;
    std::vector<std::vector<std::uint32_t>> gamesOf_;  // each player's games, in catalogue order
};

// A name as the filter reads it back as one value: quoted when it holds a blank, a quote, "|"
// or "/", or begins with "vs:" (quotes inside doubled); as it is otherwise.
std::string FilterValue(std::string_view name);

}  // namespace tallowin
