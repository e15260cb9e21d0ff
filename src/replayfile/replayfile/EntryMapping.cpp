/*
 * Turns the facts read from a replay into the fields a catalogue entry holds, with a note in Notes
 * for whatever does not fit. MapToGameFacts picks a victorious and a defeated team and sets the
 * game type from the larger of the two. It fills four slots a side through FillSlots, converts the
 * frame count with GameLength and gathers every player left out. ApplyGameFacts then copies the
 * result into an entry; Notes stay with the caller.
 */
#include "replayfile/EntryMapping.h"

#include <algorithm>

#include "catalogue/DateTime.h"

namespace tallowin::replay {
namespace {

constexpr std::uint64_t kMillisecondsPerFrame = 42;
constexpr std::uint64_t kSecondsPerDay = 24 * 60 * 60;

// Names in the order of the indices given, separated by a comma and a space; an empty list gives
// an empty string.
std::string JoinNames(const ReplayFacts& facts, const std::vector<std::size_t>& players) {
    std::string text;
    for (std::size_t p : players) {
        if (!text.empty()) text += ", ";
        text += facts.Players[p].Name;
    }
    return text;
}

// Fills up to four slots with the team's players; the ones past the fourth are returned.
std::vector<std::size_t> FillSlots(const ReplayFacts& facts, const ReplayTeam& team,
                                   std::array<TTeamPlayer, kTeamSlots>& slots,
                                   std::vector<std::string>& notes) {
    std::vector<std::size_t> leftOut;
    for (std::size_t k = 0; k < team.Players.size(); ++k) {
        const ReplayPlayer& player = facts.Players[team.Players[k]];
        // Players past the last slot are kept by their index into facts.Players, not by name.
        if (k >= slots.size()) {
            leftOut.push_back(team.Players[k]);
            continue;
        }
        slots[k].Name = player.Name;
        const auto race = CatalogueRace(player.Race);
        // A race code outside the three known ones still fills the slot, as Protoss, with a note
        // naming the player.
        slots[k].Race = race.value_or(kProtoss);
        if (!race) {
            notes.push_back("the race of " + player.Name +
                            " is not recorded as Protoss, Terran or Zerg: shown as Protoss");
        }
    }
    return leftOut;
}

}  // namespace

std::optional<std::uint8_t> CatalogueRace(std::uint8_t replayRace) {
    switch (replayRace) {
        case kReplayZerg:
            return kZerg;
        case kReplayTerran:
            return kTerran;
        case kReplayProtoss:
            return kProtoss;
        default:
            return std::nullopt;
    }
}

TDateTime GameLength(std::uint32_t frames) {
    // Rounds to the nearest second and caps at 86399: 3000 frames are 126000 ms, so 126 s, encoded
    // as 0:02:06.
    const std::uint64_t seconds = std::min(
        (std::uint64_t{frames} * kMillisecondsPerFrame + 500) / 1000, kSecondsPerDay - 1);
    TDateTime length = 0;
    // The cap keeps the hour below 24; if the encoding fails, length keeps its initial 0.
    TryEncodeTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60), 0, length);
    return length;
}

GameFacts MapToGameFacts(const ReplayFacts& facts) {
    GameFacts game;
    game.Map = facts.MapName;
    game.Broodwar = facts.BroodWar();
    game.Length = GameLength(facts.Frames);
    // Compares unrounded milliseconds, so the note appears only when the real length reaches a
    // full day.
    if (std::uint64_t{facts.Frames} * kMillisecondsPerFrame >= kSecondsPerDay * 1000) {
        game.Notes.push_back("the game lasts a day or more: its length is shown as 23:59:59");
    }
    if (facts.Teams.empty()) {
        game.Notes.push_back("the replay names no players");
        return game;
    }

    std::size_t victorious = 0;
    // A known winner whose team index is out of range is treated like an unknown one.
    if (facts.Winner.state == WinnerEstimate::State::Known && facts.Winner.Team &&
        *facts.Winner.Team < facts.Teams.size()) {
        victorious = *facts.Winner.Team;
    } else {
        game.Notes.push_back("winner unknown: the first team is shown as Victory");
        if (!facts.Winner.Reason.empty()) game.Notes.push_back(facts.Winner.Reason);
    }
    std::optional<std::size_t> defeated;
    // Stops at the first team other than the winner: with teams 0, 1 and 2 and winner 1, team 0 is
    // defeated.
    for (std::size_t t = 0; t < facts.Teams.size() && !defeated; ++t) {
        if (t != victorious) defeated = t;
    }

    const ReplayTeam& winners = facts.Teams[victorious];
    std::size_t side = winners.Players.size();
    if (defeated) side = std::max(side, facts.Teams[*defeated].Players.size());
    // Example: 3 against 2 gives side 3 and GameType 2; 6 against 2 clamps to 4, GameType 3; a
    // lone empty team still counts as 1.
    side = std::clamp<std::size_t>(side, 1, kTeamSlots);
    game.GameType = static_cast<std::int32_t>(side - 1);

    std::vector<std::size_t> leftOut = FillSlots(facts, winners, game.Winners, game.Notes);
    if (!defeated) {
        game.Notes.push_back("only one team: nobody is shown as defeated");
    } else {
        const ReplayTeam& losers = facts.Teams[*defeated];
        const auto more = FillSlots(facts, losers, game.Losers, game.Notes);
        leftOut.insert(leftOut.end(), more.begin(), more.end());
        const std::size_t a = std::min<std::size_t>(winners.Players.size(), kTeamSlots);
        const std::size_t b = std::min<std::size_t>(losers.Players.size(), kTeamSlots);
        // Sizes are compared after capping at four, so 5 against 6 gets no uneven note, only the
        // note below.
        if (a != b) {
            game.Notes.push_back("uneven teams (" + std::to_string(winners.Players.size()) +
                                 " against " + std::to_string(losers.Players.size()) +
                                 "): the smaller team leaves slots empty");
        }
    }
    if (winners.Players.size() > std::size_t{kTeamSlots} ||
        (defeated && facts.Teams[*defeated].Players.size() > std::size_t{kTeamSlots})) {
        game.Notes.push_back("a team of more than four players: only the first four fit");
    }

    if (facts.Teams.size() > 2) {
        const bool freeForAll =
            std::all_of(facts.Teams.begin(), facts.Teams.end(),
                        [](const ReplayTeam& t) { return t.Players.size() == 1; });
        std::string note =
            freeForAll ? std::to_string(facts.Players.size()) + " players in a free-for-all: "
                       : std::to_string(facts.Teams.size()) + " teams: ";
        // The first two fit only when the winner is team 0 and the defeated team is team 1.
        note += victorious == 0 && defeated == 1 ? "only the first two fit"
                                                 : "only the winner and the first other fit";
        game.Notes.push_back(note);
        for (std::size_t t = 0; t < facts.Teams.size(); ++t) {
            // Every team other than the two shown adds all its players to the left-out list.
            if (t == victorious || t == defeated) continue;
            leftOut.insert(leftOut.end(), facts.Teams[t].Players.begin(),
                           facts.Teams[t].Players.end());
        }
    }
    if (!leftOut.empty()) {
        // Sorting by player index lists the left-out players in replay order, whatever team they
        // came from.
        std::sort(leftOut.begin(), leftOut.end());
        game.Notes.push_back("left out: " + JoinNames(facts, leftOut));
    }
    return game;
}

void ApplyGameFacts(const GameFacts& game, TReplayEntry& entry) {
    // Notes are not copied; only these six fields of the entry change.
    entry.GameType = game.GameType;
    entry.Winners = game.Winners;
    entry.Losers = game.Losers;
    entry.Length = game.Length;
    entry.Map = game.Map;
    entry.Platform.Broodwar = game.Broodwar;
}

}  // namespace tallowin::replay
