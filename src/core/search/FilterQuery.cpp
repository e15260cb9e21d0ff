/*
 * Evaluates parsed filter queries against catalogue records: Holds tests one term, HoldsPlayer the
 * player terms, and Matches needs every term to hold, or to fail when negated. MatchAll and
 * MatchShown keep one flag per row and share Sweep, which tests the first term in a loop made for
 * its kind and splits the rows between up to four threads; MatchAll starts from every row,
 * MatchShown only from rows already flagged. Within and Narrows tell when a new query can only
 * narrow an earlier one, so that MatchShown can take the place of MatchAll.
 */
#include "search/FilterQuery.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <system_error>
#include <thread>

#include "search/FilterText.h"

namespace tallowin {

// Tests a term as if it were not negated; callers apply `negated` by comparing the result with it.
bool FilterQuery::Holds(const Term& t, const FilterRecord& r, bool fileMissing) {
    switch (t.kind) {
        case Kind::Text:
            return ContainsBytes(r.Span(t.from, t.to), t.needle);
        case Kind::Range: {
            const std::int32_t value = r.*t.number;
            return value >= t.low && value <= t.high;
        }
        case Kind::Broodwar:
            // low 1 asks for Brood War, 0 for StarCraft.
            return r.broodwar == (t.low != 0);
        case Kind::Race:
            // winnerRaces and loserRaces are race bit sets; any bit shared with t.races means some
            // player of either team had a race looked for.
            return ((r.winnerRaces | r.loserRaces) & t.races) != 0;
        case Kind::Matchup:
            // Only game type 0 qualifies; races and otherRaces are each compared whole with one
            // team's set, either way round, so a matchup holds whichever side won.
            return r.gameType == 0 && ((r.winnerRaces == t.races && r.loserRaces == t.otherRaces) ||
                                       (r.winnerRaces == t.otherRaces && r.loserRaces == t.races));
        case Kind::Dead:
            return fileMissing;
        case Kind::Exact:
            // The whole trimmed value must equal the needle, unlike Text's substring search.
            return TrimName(r.Span(t.from, t.to)) == t.needle;
        case Kind::Player:
            return HoldsPlayer(t, r);
    }
    return false;
}

bool FilterQuery::HoldsPlayer(const Term& t, const FilterRecord& r) {
    // Only the slots the game type uses are read, so names in unused slots never match.
    const auto slots = static_cast<std::size_t>(SlotsInUse(r.gameType));
    // The names of both teams by slot: the winners', then the losers'.
    std::array<std::array<std::string_view, kTeamSlots>, 2> names{};
    const std::array<std::string_view, 2> teams = {r.Winners(), r.Losers()};
    for (std::size_t side = 0; side < 2; ++side) {
        std::string_view rest = teams[side];
        for (std::size_t s = 0; s < slots; ++s) {
            // Names are separated by '\0'; once `rest` is empty it stays empty, so a team with
            // fewer names than slots leaves the remaining entries empty.
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            names[side][s] = TrimName(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    const auto named = [](const std::vector<std::string>& list, std::string_view name) {
        return !name.empty() && std::find(list.begin(), list.end(), name) != list.end();
    };
    const auto raceBit = [&r](std::size_t side, std::size_t slot) {
        // Two bits per slot, eight per side: side 1, slot 2 reads bits 12 and 13; values 0 to 2
        // map to one bit each, 3 to kOtherRaceBit.
        const unsigned race = (r.slotRaces >> (side * 8 + slot * 2)) & 3u;
        return static_cast<std::uint8_t>(race < 3 ? 1u << race : kOtherRaceBit);
    };
    for (std::size_t side = 0; side < 2; ++side) {
        // A term starting at kLosersStart looks at the losers only, one ending there at the
        // winners only; other bounds search both teams.
        if ((side == 0 && t.from == FilterRecord::kLosersStart) ||
            (side == 1 && t.to == FilterRecord::kLosersStart))
            continue;
        const std::size_t other = 1 - side;
        for (std::size_t s = 0; s < slots; ++s) {
            // `named` refuses an empty name, so empty slots never match.
            if (!named(t.names, names[side][s])) continue;
            if (t.races != 0 && (raceBit(side, s) & t.races) == 0) continue;
            // The opponent's race counts only in game type 0 and only against a named player in
            // the other team's first slot.
            if (t.otherRaces != 0 && (r.gameType != 0 || names[other][0].empty() ||
                                      (raceBit(other, 0) & t.otherRaces) == 0))
                continue;
            // Any one named opponent among the other team's used slots is enough.
            if (!t.opponents.empty() &&
                std::none_of(names[other].begin(), names[other].begin() + slots,
                             [&](std::string_view n) { return named(t.opponents, n); }))
                continue;
            // One slot meeting every condition is enough for the term.
            return true;
        }
    }
    return false;
}

bool FilterQuery::Matches(const FilterRecord& record, bool fileMissing) const {
    for (const Term& t : terms_) {
        // A term fails when its result equals `negated`: false for a plain term, true for a
        // negated one.
        if (Holds(t, record, fileMissing) == t.negated) return false;
    }
    return true;
}

namespace {

// A keystroke over 100,000 rows reads some 20 MB of folded text, and one core reads it well
// below what the memory gives: the rows are split between up to four threads, in parts large
// enough to be worth a thread.
constexpr std::size_t kMaxParts = 4;
constexpr std::size_t kRowsPerPart = 16'384;

std::size_t Parts(std::size_t rows) {
    // hardware_concurrency may report 0, hence the floor of 1; being static, it is read once.
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Example: 100,000 rows give 6 by size, so 4 parts on four or more cores; below 16,384 rows
    // there is always one part.
    return std::max<std::size_t>(1, std::min({cores, kMaxParts, rows / kRowsPerPart}));
}

// `sweep(first, last)` tests the rows from first to last (excluded) and returns how many
// match; each part writes the flags of its own rows only.
template <typename Sweep>
std::size_t InParts(std::size_t rows, const Sweep& sweep) {
    const std::size_t parts = Parts(rows);
    if (parts == 1) return sweep(std::size_t{0}, rows);
    // 50,000 rows in 3 parts start at 0, 16,666 and 33,333, the last ending at 50,000, so every
    // row falls in exactly one part.
    const auto start = [rows, parts](std::size_t part) { return rows * part / parts; };
    // Zeroed so that the slots of unused parts add nothing to the sum.
    std::array<std::size_t, kMaxParts> counts{};
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(parts - 1);
        for (std::size_t part = 1; part < parts; ++part) {
            // Each helper writes only its own slot of `counts`; `part` is captured by value
            // because the loop variable moves on.
            const auto run = [&, part] { counts[part] = sweep(start(part), start(part + 1)); };
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                run();  // no thread to be had: this one does the part
            }
        }
        // The calling thread sweeps the first part while the helpers run.
        counts[0] = sweep(std::size_t{0}, start(1));
    }  // the helpers are joined here
    // Summed only after the join, so every helper's count is in.
    return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
}

}  // namespace

std::size_t FilterQuery::MatchAll(std::span<const FilterRecord> records,
                                  std::span<const std::uint8_t> fileMissing,
                                  std::vector<std::uint8_t>& visible) const {
    // Every flag starts at 1, since Sweep tests only rows flagged 1.
    visible.assign(records.size(), 1);
    return Sweep(records, fileMissing, visible);
}

std::size_t FilterQuery::Sweep(std::span<const FilterRecord> records,
                               std::span<const std::uint8_t> fileMissing,
                               std::vector<std::uint8_t>& visible) const {
    if (terms_.empty())
        return static_cast<std::size_t>(std::count(visible.begin(), visible.end(), 1));
    const auto missing = [&fileMissing](std::size_t i) {
        // A row past the end of `fileMissing` counts as present, which is why an empty span is
        // accepted.
        return i < fileMissing.size() && fileMissing[i] != 0;
    };
    // The first term is the cheapest and turns most rows away, so it is tested inline, in a
    // loop made for its kind; the rest only see the rows it lets through.
    const Term& first = terms_.front();
    const std::span<const Term> rest = std::span(terms_).subspan(1);
    const auto sweep = [&](auto&& firstHolds) {
        return InParts(records.size(), [&](std::size_t from, std::size_t to) {
            std::size_t count = 0;
            for (std::size_t i = from; i < to; ++i) {
                // Rows already hidden stay hidden and are not tested.
                if (visible[i] == 0) continue;
                const FilterRecord& r = records[i];
                const bool gone = missing(i);
                // When the first term fails, && skips the rest, and all_of stops at the first
                // failing term.
                const bool match = firstHolds(r, i) != first.negated &&
                                   std::all_of(rest.begin(), rest.end(), [&](const Term& t) {
                                       return Holds(t, r, gone) != t.negated;
                                   });
                // Each part writes only the flags of its own range; the flags are separate bytes,
                // so neighbouring parts never write the same memory location.
                visible[i] = match ? 1 : 0;
                count += match ? 1 : 0;
            }
            return count;
        });
    };
    switch (first.kind) {
        case Kind::Text:
            return sweep([&first](const FilterRecord& r, std::size_t) {
                return ContainsBytes(r.Span(first.from, first.to), first.needle);
            });
        case Kind::Range:
            return sweep([&first](const FilterRecord& r, std::size_t) {
                const std::int32_t value = r.*first.number;
                return value >= first.low && value <= first.high;
            });
        // Every other kind goes through Holds for its first term; only Text and Range get a loop
        // of their own.
        default:
            return sweep(
                [&](const FilterRecord& r, std::size_t i) { return Holds(first, r, missing(i)); });
    }
}

bool FilterQuery::Within(const Term& narrow, const Term& wide) {
    // Terms of different kinds or negations are not compared, and the answer is false.
    if (narrow.kind != wide.kind || narrow.negated != wide.negated) return false;
    switch (narrow.kind) {
        case Kind::Text:
            // Only texts between the same bounds compare. Example: "zerg" is within "zer";
            // negated, -zer is within -zerg, since a row without "zer" has no "zerg".
            if (narrow.from != wide.from || narrow.to != wide.to) return false;
            // A longer text holding the earlier one is found in fewer rows; left out, in more.
            return narrow.negated ? ContainsBytes(wide.needle, narrow.needle)
                                  : ContainsBytes(narrow.needle, wide.needle);
        case Kind::Range:
            if (narrow.number != wide.number) return false;
            // Negated, the narrow range must cover the wide one: rows outside 3..8 are outside
            // 4..6 too.
            return narrow.negated ? narrow.low <= wide.low && narrow.high >= wide.high
                                  : narrow.low >= wide.low && narrow.high <= wide.high;
        case Kind::Broodwar:
            return narrow.low == wide.low;
        case Kind::Race:
        case Kind::Matchup:
            return narrow.races == wide.races && narrow.otherRaces == wide.otherRaces;
        case Kind::Dead:
            // Kind and negation already match, and a dead term holds nothing else.
            return true;
        case Kind::Exact:
            // Exact and Player terms must be equal; the name lists are compared in order.
            return narrow.from == wide.from && narrow.to == wide.to && narrow.needle == wide.needle;
        case Kind::Player:
            return narrow.from == wide.from && narrow.to == wide.to && narrow.races == wide.races &&
                   narrow.otherRaces == wide.otherRaces && narrow.names == wide.names &&
                   narrow.opponents == wide.opponents;
    }
    return false;
}

bool FilterQuery::Narrows(const FilterQuery& earlier) const {
    // Each term of `earlier` needs one term here within it; an empty earlier query is narrowed by
    // any query.
    return std::all_of(earlier.terms_.begin(), earlier.terms_.end(), [this](const Term& wide) {
        return std::any_of(terms_.begin(), terms_.end(),
                           [&wide](const Term& narrow) { return Within(narrow, wide); });
    });
}

std::size_t FilterQuery::MatchShown(std::span<const FilterRecord> records,
                                    std::span<const std::uint8_t> fileMissing,
                                    std::vector<std::uint8_t>& visible) const {
    // Existing flags are kept; rows beyond the old size are added as 0 and so are never tested.
    visible.resize(records.size(), 0);
    return Sweep(records, fileMissing, visible);
}

}  // namespace tallowin
