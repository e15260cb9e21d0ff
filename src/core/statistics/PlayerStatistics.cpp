/*
 * Counts each player's results over replay entries and builds one player's page of breakdowns,
 * where each row carries a filter text that finds its games. Count decodes, trims and folds every
 * name. It merges each alias group into one player, collects distinct maps, stores every entry as
 * a compact Game, and records for each player the games they are in (gamesOf_) and their overall
 * record. Page then walks only that player's games to total them by race, matchup, map, game type,
 * month and opponent, relying on players_, games_, gamesOf_ and maps_ as Count left them.
 */
#include "statistics/PlayerStatistics.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "catalogue/DateTime.h"

namespace tallowin {
namespace {

constexpr std::array<std::string_view, kRaceRows> kRaceRowNames = {"Protoss", "Terran", "Zerg",
                                                                   "Random or other"};
constexpr std::array<char, kRaceRows> kRaceLetters = {'P', 'T', 'Z', 'R'};
constexpr std::array<std::string_view, kRaceRows> kRaceFilter = {"p", "t", "z", "r"};

// Codes up to kZerg keep their own row and every other code goes to the kOtherRace row. This keeps
// the race index within the kRaceRows-sized arrays.
std::uint8_t RaceRow(std::uint8_t race) { return race <= kZerg ? race : kOtherRace; }

// How one game ended for one player.
enum class Outcome : std::uint8_t { Played, Won, Lost };

// A Played outcome adds to games only. So wins plus losses can be below games, and WinPercent
// leaves such games out.
void Add(GameRecord& record, Outcome outcome) {
    ++record.games;
    record.wins += outcome == Outcome::Won ? 1 : 0;
    record.losses += outcome == Outcome::Lost ? 1 : 0;
}

// Pads single-digit months, so month 3 gives "03" and keys read as "2001-03".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rows by the number of games, most first, then by label.
void SortByGames(std::vector<BreakdownRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const BreakdownRow& a, const BreakdownRow& b) {
        if (a.record.games != b.record.games) return a.record.games > b.record.games;
        // Ties are broken by label, so map and opponent rows keep a fixed order even though they
        // are filled from unordered_map iteration.
        return a.label < b.label;
    });
}

}  // namespace

std::string_view RaceRowName(int race) {
    // A row outside the range gives an empty name instead of an out-of-bounds read.
    return race >= 0 && race < kRaceRows ? kRaceRowNames[static_cast<std::size_t>(race)] : "";
}

std::optional<double> GameRecord::WinPercent() const {
    // Played games are left out. For example, 3 wins, 1 loss and 2 played games give 75.
    if (wins + losses == 0) return std::nullopt;
    return 100.0 * wins / (wins + losses);
}

std::string FilterValue(std::string_view name) {
    // A name is quoted when it is empty, when it starts with "vs:" in either case, or when it
    // holds a control byte, blank, quote, bar or slash. Inner quotes are doubled, so a"b becomes
    // "a""b".
    bool quote = name.empty() || (name.size() >= 3 && (name[0] == 'v' || name[0] == 'V') &&
                                  (name[1] == 's' || name[1] == 'S') && name[2] == ':');
    for (const char c : name) {
        quote = quote || static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '|' || c == '/';
    }
    // The blanks the filter splits terms at besides ASCII: the no-break and ideographic spaces.
    quote = quote || name.find("\xC2\xA0") != std::string_view::npos ||
            name.find("\xE3\x80\x80") != std::string_view::npos;
    if (!quote) return std::string(name);
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

PlayerStatistics PlayerStatistics::Count(std::span<const TReplayEntry> entries,
                                         const TextDecoder& decode, const AliasGroups& aliases) {
    PlayerStatistics st;
    const auto decoded = [&decode](std::string_view bytes) {
        // decode may be empty. The fallback then reads every player and map name.
        return decode ? decode(bytes) : DecodeUtf8OrWindows1252(bytes);
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::unordered_map<std::string, std::size_t> groupOf;
    // Each folded, trimmed alias maps to its group's index. emplace keeps the first group, so a
    // name listed in two groups belongs to the earlier one, and blank names are skipped.
    for (std::size_t g = 0; g < aliases.size(); ++g) {
        for (const std::string& name : aliases[g]) {
            std::string key = Folded(TrimName(name));
            if (!key.empty()) groupOf.emplace(std::move(key), g);
        }
    }
    // A group's player is made only when one of its names is first met, so a group that never
    // appears adds no player.
    std::vector<std::size_t> groupPlayer(aliases.size(), kNone);
    std::vector<std::array<int, kRaceRows>> raceGames;

    // Most names recur: each distinct spelling is decoded and folded once.
    std::unordered_map<std::string_view, std::uint32_t> playerOfBytes;
    // The cache keys are views into the entries' bytes, which stay alive for the whole call. A
    // repeated spelling costs one lookup, and spellings that differ only in bytes are decoded
    // separately but fold to the same player.
    const auto playerOf = [&](std::string_view bytes) -> std::uint32_t {
        if (const auto known = playerOfBytes.find(bytes); known != playerOfBytes.end())
            return known->second;
        const std::string text = decoded(bytes);
        const std::string_view shown = TrimName(text);
        std::string key = Folded(shown);
        // A name that is blank after trimming gives kNobody, so empty slots never become players.
        std::uint32_t player = kNobody;
        if (!key.empty()) {
            std::size_t index = kNone;
            if (const auto group = groupOf.find(key); group != groupOf.end()) {
                std::size_t& made = groupPlayer[group->second];
                // The group's player takes the group's trimmed names in order, and its shown name
                // is the first of them, whatever spelling the game used. Every name goes into
                // byKey_, so Find and later unaliased lookups reach the group.
                if (made == kNone) {
                    made = st.players_.size();
                    PlayerSummary summary;
                    for (const std::string& name : aliases[group->second]) {
                        if (!TrimName(name).empty()) summary.names.emplace_back(TrimName(name));
                    }
                    summary.name = summary.names.front();
                    st.players_.push_back(std::move(summary));
                    for (const std::string& name : st.players_.back().names)
                        st.byKey_.emplace(Folded(name), made);
                }
                index = made;
            } else if (const auto found = st.byKey_.find(key); found != st.byKey_.end()) {
                index = found->second;
            } else {
                index = st.players_.size();
                // The first spelling met becomes both the shown name and the only name.
                // mostPlayedRace starts at -1, which means no race yet.
                st.players_.push_back({std::string(shown), {std::string(shown)}, {}, -1, {}, {}});
                st.byKey_.emplace(std::move(key), index);
            }
            player = static_cast<std::uint32_t>(index);
        }
        playerOfBytes.emplace(bytes, player);
        return player;
    };
    std::unordered_map<std::string_view, std::uint32_t> mapOfBytes;
    std::unordered_map<std::string, std::uint32_t> mapOfKey;
    // Map names fold together the same way. Unlike players, an empty trimmed map name is a map of
    // its own, shown on the page as "(no map)".
    const auto mapOf = [&](std::string_view bytes) {
        if (const auto known = mapOfBytes.find(bytes); known != mapOfBytes.end())
            return known->second;
        const std::string text = decoded(bytes);
        const std::string_view shown = TrimName(text);
        const auto [at, added] =
            mapOfKey.emplace(Folded(shown), static_cast<std::uint32_t>(st.maps_.size()));
        if (added) st.maps_.emplace_back(shown);
        mapOfBytes.emplace(bytes, at->second);
        return at->second;
    };

    st.games_.reserve(entries.size());
    for (const TReplayEntry& e : entries) {
        Game g;
        const int slots = SlotsInUse(e.GameType);
        g.slotCount = static_cast<std::uint8_t>(slots);
        // Clamping stops codes outside 0..255 from wrapping when stored in the byte fields.
        g.gameType = static_cast<std::uint8_t>(std::clamp(e.GameType, 0, 255));
        g.rating = static_cast<std::uint8_t>(std::clamp(e.Rating, 0, 255));
        int hour = 0, minute = 0, second = 0, ms = 0;
        DecodeTime(e.Length, hour, minute, second, ms);
        // The length is kept in whole seconds, and milliseconds are dropped: 1 h 2 min 3 s gives
        // 3723.
        g.lengthSeconds = hour * 3600 + minute * 60 + second;
        // An entry never dated holds 0, which is 30 December 1899: read as no date.
        const bool dated = !(e.FileDate >= 0 && e.FileDate < 1);
        if (dated) {
            int year = 0, month = 0, day = 0;
            DecodeDate(e.FileDate, year, month, day);
            // The month key is year*100+month, so March 2001 gives 200103. Page reads month 0 as
            // no date.
            g.month = year * 100 + month;
        }
        g.map = mapOf(e.Map);
        // Only the first slots slots of each team are read. Loser slot s is stored at
        // kTeamSlots+s, after the winners.
        for (int s = 0; s < slots; ++s) {
            const auto slot = static_cast<std::size_t>(s);
            g.player[slot] = playerOf(e.Winners[slot].Name);
            g.race[slot] = RaceRow(e.Winners[slot].Race);
            g.player[kTeamSlots + slot] = playerOf(e.Losers[slot].Name);
            g.race[kTeamSlots + slot] = RaceRow(e.Losers[slot].Race);
            // winnerNamed stays false when no winner slot names a player. A player on the losing
            // side then counts as Played, not Lost.
            g.winnerNamed = g.winnerNamed || g.player[slot] != kNobody;
        }
        const auto gameIndex = static_cast<std::uint32_t>(st.games_.size());
        // Both per-player vectors grow to cover players first met in this entry before they are
        // indexed.
        raceGames.resize(st.players_.size());
        st.gamesOf_.resize(st.players_.size());
        // Each player once per game, however many slots (of one team or both) name them.
        for (std::size_t k = 0; k < 2 * kTeamSlots; ++k) {
            const std::uint32_t p = g.player[k];
            if (p == kNobody || (k % kTeamSlots) >= g.slotCount) continue;
            bool seen = false;
            // The player is handled only at their first used slot. Later slots holding the same
            // player find this earlier match and are skipped.
            for (std::size_t j = 0; j < k && !seen; ++j)
                seen = g.player[j] == p && (j % kTeamSlots) < g.slotCount;
            if (seen) continue;
            bool onWin = false, onLose = false;
            std::array<bool, kRaceRows> raced{};
            for (std::size_t j = 0; j < 2 * kTeamSlots; ++j) {
                if (g.player[j] != p || (j % kTeamSlots) >= g.slotCount) continue;
                (j < kTeamSlots ? onWin : onLose) = true;
                raced[g.race[j]] = true;
            }
            PlayerSummary& summary = st.players_[p];
            // A game is Won only when the player is on the winning side alone. A player in winner
            // slot 0 and loser slot 1 gets Played, and so does a loser in a game with no named
            // winner.
            Add(summary.record, onWin && !onLose                    ? Outcome::Won
                                : onLose && !onWin && g.winnerNamed ? Outcome::Lost
                                                                    : Outcome::Played);
            // A player who used two races in one game counts once toward each of them.
            for (std::size_t r = 0; r < kRaceRows; ++r) raceGames[p][r] += raced[r] ? 1 : 0;
            if (dated) {
                if (!summary.firstGame || e.FileDate < *summary.firstGame)
                    summary.firstGame = e.FileDate;
                if (!summary.lastGame || e.FileDate > *summary.lastGame)
                    summary.lastGame = e.FileDate;
            }
            st.gamesOf_[p].push_back(gameIndex);
        }
        st.games_.push_back(g);
    }
    // mostPlayedRace is the row with the most games. Only a strictly greater count replaces it, so
    // a tie goes to the lower row, and a player with no counted race keeps -1.
    for (std::size_t p = 0; p < st.players_.size(); ++p) {
        int best = 0;
        for (int r = 0; r < kRaceRows; ++r) {
            const int games = raceGames[p][static_cast<std::size_t>(r)];
            if (games > best) {
                best = games;
                st.players_[p].mostPlayedRace = r;
            }
        }
    }
    return st;
}

std::optional<std::size_t> PlayerStatistics::Find(std::string_view name) const {
    // Names are looked up trimmed and folded, as Count stored them, so any alias of a group finds
    // the group's player.
    const auto found = byKey_.find(Folded(TrimName(name)));
    if (found == byKey_.end()) return std::nullopt;
    return found->second;
}

PlayerPage PlayerStatistics::Page(std::size_t player) const {
    PlayerPage page;
    // at() throws for an index past the last player.
    page.summary = players_.at(player);
    const auto me = static_cast<std::uint32_t>(player);

    // who is the player's filter term: "p=" followed by each of their names, quoted as needed and
    // joined by bars.
    std::string who = "p=";
    for (std::size_t n = 0; n < page.summary.names.size(); ++n)
        who += (n > 0 ? "|" : "") + FilterValue(page.summary.names[n]);

    std::array<GameRecord, kRaceRows> races{};
    std::array<std::array<GameRecord, kRaceRows>, kRaceRows> matchups{};
    std::unordered_map<std::uint32_t, GameRecord> maps;
    std::map<int, GameRecord> types;
    std::map<std::int32_t, GameRecord> months;
    std::unordered_map<std::uint32_t, GameRecord> opponents;
    double lengthSum = 0, ratingSum = 0;
    int lengthGames = 0, ratedGames = 0;

    for (const std::uint32_t index : gamesOf_[player]) {
        const Game& g = games_[index];
        bool onWin = false, onLose = false;
        std::array<bool, kRaceRows> raced{};
        for (std::size_t j = 0; j < 2 * kTeamSlots; ++j) {
            // The outcome is worked out as in Count, so the page's rows agree with the record
            // Count gave the player.
            if (g.player[j] != me || (j % kTeamSlots) >= g.slotCount) continue;
            (j < kTeamSlots ? onWin : onLose) = true;
            raced[g.race[j]] = true;
        }
        const Outcome outcome = onWin && !onLose                    ? Outcome::Won
                                : onLose && !onWin && g.winnerNamed ? Outcome::Lost
                                                                    : Outcome::Played;
        for (std::size_t r = 0; r < kRaceRows; ++r) {
            if (raced[r]) Add(races[r], outcome);
        }
        // Matchups from 1x1 games with a named opponent; a player on both sides has both.
        if (g.gameType == 0) {
            for (std::size_t side = 0; side < 2; ++side) {
                const std::size_t mine = side * kTeamSlots;
                const std::size_t theirs = (1 - side) * kTeamSlots;
                // Only slot 0 of each side is compared, the two players of a 1x1 game. Both sides
                // are tried, so a player on both sides gets both matchups.
                if (g.player[mine] == me && g.player[theirs] != kNobody)
                    Add(matchups[g.race[mine]][g.race[theirs]], outcome);
            }
        }
        // The other team of every side the player stands on, each opponent once.
        std::array<std::uint32_t, 2 * kTeamSlots> met{};
        std::size_t metCount = 0;
        for (std::size_t side = 0; side < 2; ++side) {
            const bool here = side == 0 ? onWin : onLose;
            if (!here) continue;
            const std::size_t theirs = (1 - side) * kTeamSlots;
            for (std::size_t s = 0; s < g.slotCount; ++s) {
                const std::uint32_t o = g.player[theirs + s];
                // An opponent met in two slots, or on both sides, counts once per game. The
                // player's own slots on the other team are skipped.
                if (o == kNobody || o == me ||
                    std::find(met.begin(), met.begin() + metCount, o) != met.begin() + metCount)
                    continue;
                met[metCount++] = o;
                Add(opponents[o], outcome);
            }
        }
        // Maps, game types and months each count a game once, while race rows may count one game
        // more than once.
        Add(maps[g.map], outcome);
        Add(types[g.gameType], outcome);
        Add(months[g.month], outcome);
        // Games with zero length or zero rating are left out of the averages rather than counted
        // as zero.
        if (g.lengthSeconds > 0) lengthSum += g.lengthSeconds, ++lengthGames;
        if (g.rating > 0) ratingSum += g.rating, ++ratedGames;
    }

    for (std::size_t r = 0; r < kRaceRows; ++r) {
        if (races[r].games == 0) continue;
        // A race row's filter is who, a slash and the race's letter, so Zerg gives "p=Bob/z" for a
        // player named Bob.
        page.byRace.push_back(
            {std::string(kRaceRowNames[r]), races[r], who + "/" + std::string(kRaceFilter[r])});
    }
    for (std::size_t a = 0; a < kRaceRows; ++a) {
        for (std::size_t b = 0; b < kRaceRows; ++b) {
            if (matchups[a][b].games == 0) continue;
            // The label joins the two letters with 'v' (for example "PvT"), and the filter does
            // the same in lower case ("p=Bob/pvt").
            page.byMatchup.push_back(
                {std::string{kRaceLetters[a], 'v', kRaceLetters[b]}, matchups[a][b],
                 who + "/" + std::string(kRaceFilter[a]) + "v" + std::string(kRaceFilter[b])});
        }
    }
    for (const auto& [map, record] : maps) {
        const std::string& name = maps_[map];
        page.byMap.push_back(
            {name.empty() ? "(no map)" : name, record, who + " map=" + FilterValue(name)});
    }
    // Maps are sorted by games. Game types and months keep the ascending key order of their
    // std::map.
    SortByGames(page.byMap);
    for (const auto& [type, record] : types) {
        const bool known = type >= 0 && type < static_cast<int>(kGameTypeItems.size());
        const std::string label = known
                                      ? std::string(kGameTypeItems[static_cast<std::size_t>(type)])
                                      : "Type " + std::to_string(type);
        // A code outside the four has no term; its row shows the player's games.
        const std::string digit = std::to_string(type + 1);
        // A known code c gets the term type:(c+1)x(c+1), so code 0 gives "type:1x1" and code 2
        // gives "type:3x3".
        page.byGameType.push_back(
            {label, record, known ? who + " type:" + digit + "x" + digit : who});
    }
    for (const auto& [month, record] : months) {
        // Month 0 is skipped here and added after all the dated months as "No date".
        if (month == 0) continue;
        const int year = month / 100;
        // For example, 200103 gives the key "2001-03" and the filter who plus " date:2001-03".
        const std::string key = std::to_string(year) + "-" + TwoDigits(month % 100);
        std::string filter = who + " date:" + key;
        // 30 December 1899 is "no date", which the month around it leaves out.
        if (month == 189912) filter += " -date:1899-12-30";
        page.byMonth.push_back({key, record, filter});
    }
    if (const auto none = months.find(0); none != months.end())
        page.byMonth.push_back({"No date", none->second, who + " date:1899-12-30"});
    for (const auto& [other, record] : opponents) {
        // An opponent's filter lists every one of their names, so an alias group is found under
        // all its spellings.
        std::string filter = who + "/vs:";
        const std::vector<std::string>& names = players_[other].names;
        for (std::size_t n = 0; n < names.size(); ++n)
            filter += (n > 0 ? "|" : "") + FilterValue(names[n]);
        page.opponents.push_back({players_[other].name, record, std::move(filter)});
    }
    SortByGames(page.opponents);
    // Each average stays unset when no game had a length or a rating.
    if (lengthGames > 0) page.averageLengthSeconds = lengthSum / lengthGames;
    if (ratedGames > 0) page.averageRating = ratingSum / ratedGames;
    return page;
}

}  // namespace tallowin
