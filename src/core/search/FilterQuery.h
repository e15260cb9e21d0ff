#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DateTime.h"
#include "search/FilterRecord.h"

namespace tallowin {

// A bad term of a filter query: where it stands in the query text (bytes of its UTF-8) and a
// short message for a tooltip.
struct QueryError {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string message;

    friend bool operator==(const QueryError&, const QueryError&) = default;
};

// The filter typed above the list. Terms are separated by blanks (also the no-break and the
// ideographic space) and all must hold:
//
//   word            the word occurs in the file's own name, the map, the version, the comments
//                   or a player's name (the path's folders are left out: they are the same for
//                   most replays)
//   "two words"     the phrase occurs as a whole, in one of those texts
//   p:  w:  l:      in a player's name: of either team, of the winners, of the losers
//   map:  c:        in the map, in the comments
//   file:           in the full path, folders included
//   type:2x2        game type 1x1 to 4x4 ("2v2" too)
//   race:z          a player of that race: z, t, p (or zerg, terran, protoss), or r (random):
//                   a race code other than those three
//   zvt  pvp ...    a 1x1 game between these races, winner and loser either way round
//   rating>=7       rating compared with >=, >, <=, <, = or ":" (also "rating:>=7"); 0 to 10
//   length>20m      game length compared as rating is: 20m, 1h, 90s, 1h30m, 1h30, 12:30 (m:ss),
//                   1:02:03 (h:mm:ss), or a bare number of minutes; "=" is the exact second
//   date>=2024-01-01  file date compared with a year, month or day: "date:2024" and
//                   "date=2024-05" mean within it, ">" after it, ">=" from its start, "<" before
//                   it, "<=" up to its end; a day also as the list shows it ("13/12/24"), when
//                   the caller tells the list's date form
//   p=bob  w=  l=   a player whose whole name is bob (blanks at either end aside); several
//                   names with "|" (p=bob|bobby, one player under several names); after a "/"
//                   what that player was: a race (p=bob/z), a 1x1 matchup from the player's
//                   side (p=bob/zvt: bob Zerg against a named Terran), or the other team
//                   holding a name (p=bob/vs:alice); a name with blanks, "|" or "/" is quoted
//                   (p="lee jae"/t), a quote inside quotes doubled
//   map="lost temple"  the whole map name; map="" a game without a map
//   bw  sc          Brood War, or StarCraft
//   dead            the file is missing (the caller tells, the query reads no file)
//   -term           any term negated: "-gg", "-p:bob", "-dead", -"good game"
//
// Words and values are compared without case (Unicode simple case folding) as substrings.
// Field names and keywords ignore case. A value may be quoted to hold blanks: map:"lost temple".
// A keyword (bw, sc, dead, zvt...) or a word holding a field name and ":" is searched as text
// when quoted; so is a word with any other letters before a ":" ("http://..."), which is an
// error unquoted. Letters and a comparison sign that name no field ("a=b") are a plain word.
// Only the player slots a game type uses count, as the list shows only those.
//
// What the text holds halfway through typing is skipped without complaint: a lone "-", an empty
// phrase "" and a field with no value ("map:", "rating>="); an unclosed quote runs to the end.
// A field name the language does not know ("foo:x") and a malformed value ("type:5x5",
// "rating>=eleven", "date:2024-13") are errors; the bad terms are skipped and the rest of the
// query applies, so a mistake never hides the whole list.
class FilterQuery final {
public:
    // The empty query: every entry matches.
    FilterQuery() = default;
    // Dates in the ISO form only.
    static FilterQuery Parse(std::string_view text);
    // Days also in the list's short date form of `listDates` (its order of day, month and
    // year, any of the separators dates are read with); a two-digit year lies within 50 years
    // before and 49 after `currentYear`, as everywhere dates are read.
    static FilterQuery Parse(std::string_view text, const FormatSettings& listDates,
                             int currentYear);

    // `fileMissing` is the caller's knowledge of whether the entry's file is gone; only the
    // "dead" term looks at it.
    bool Matches(const FilterRecord& record, bool fileMissing = false) const;

    // Every row at once, as a keystroke needs it: visible[i] becomes 1 when records[i] matches,
    // else 0; returns how many match. `fileMissing` holds one flag per record (nonzero: the file
    // is gone) and may be empty when UsesFileState() is false; a row without a flag counts as
    // present. Quicker than Matches row by row: the cheapest term is tested inline.
    std::size_t MatchAll(std::span<const FilterRecord> records,
                         std::span<const std::uint8_t> fileMissing,
                         std::vector<std::uint8_t>& visible) const;

    // Whether every entry this query lets through also passes `earlier`, as when the user types
    // on at the end of a word or adds a term: each term of `earlier` has one here that asks as
    // much or more (the same term, a text that holds its text, a narrower range). Then only the
    // rows `earlier` showed need testing (MatchShown). False whenever in doubt.
    bool Narrows(const FilterQuery& earlier) const;
    // MatchAll over the rows whose flag is already 1 (those an earlier query showed, when this
    // one Narrows it); the others stay 0.
    std::size_t MatchShown(std::span<const FilterRecord> records,
                           std::span<const std::uint8_t> fileMissing,
                           std::vector<std::uint8_t>& visible) const;

    // True when no term remains to test (an empty text, or only skipped and bad terms).
    bool MatchesEverything() const { return terms_.empty(); }
    // Whether Matches reads `fileMissing`; when not, the caller need not look at the files.
    bool UsesFileState() const { return usesFileState_; }
    const std::vector<QueryError>& Errors() const { return errors_; }

    // How a parsed term is held; only the parser and the match look at it.
    enum class Kind : std::uint8_t { Text, Range, Broodwar, Race, Matchup, Dead, Exact, Player };

    struct Term {
        Kind kind = Kind::Text;
        bool negated = false;
        // Text: the folded text looked for between two bounds of the record.
        FilterRecord::Bound from = FilterRecord::kFileNameStart;
        FilterRecord::Bound to = FilterRecord::kTextEnd;
        std::string needle;
        // Range: the number compared and its accepted values (inclusive); Broodwar: low is 0/1.
        std::int32_t FilterRecord::*number = nullptr;
        std::int32_t low = 0;
        std::int32_t high = 0;
        // Race: the races looked for, one bit each; Matchup: the races of the two sides.
        // Player: the player's race and the lone opponent's in a 1x1 (0: any).
        std::uint8_t races = 0;
        std::uint8_t otherRaces = 0;
        // Player: the folded names of the player (in the slots from `from` to `to`), and those
        // of which one must stand on the other team (empty: any).
        std::vector<std::string> names;
        std::vector<std::string> opponents;
    };

private:
    friend class FilterQueryParser;

    static bool Holds(const Term& term, const FilterRecord& record, bool fileMissing);
    static bool HoldsPlayer(const Term& term, const FilterRecord& record);
    // Tests the rows whose flag is 1 and clears the flags of those that do not match; returns
    // how many match.
    std::size_t Sweep(std::span<const FilterRecord> records,
                      std::span<const std::uint8_t> fileMissing,
                      std::vector<std::uint8_t>& visible) const;
    // Whether every record that `narrow` accepts is accepted by `wide`.
    static bool Within(const Term& narrow, const Term& wide);

    std::vector<Term> terms_;
    std::vector<QueryError> errors_;
    bool usesFileState_ = false;
};

}  // namespace tallowin
