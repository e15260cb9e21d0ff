/*
 * Decides whether one catalogue row, already reduced to a FilterRecord, passes a query. The query
 * is a list of terms that must all pass. Holds tests one term: a substring search in one text
 * area, an inclusive numeric range, a race or matchup test, or whether the file is missing.
 * Matches turns a term's result around when the term is negated.
 */
#include "search/FilterQuery.h"

namespace tallowin {

bool FilterQuery::Holds(const Term& t, const FilterRecord& r, bool fileMissing) {
    // Both bounds are inclusive.
    const auto within = [&t](std::int32_t value) { return value >= t.low && value <= t.high; };
    switch (t.kind) {
        case Kind::Text: {
            std::string_view area;
            switch (t.area) {
                case Area::Anywhere:
                    area = r.Anywhere();
                    break;
                case Area::Path:
                    area = r.Path();
                    break;
                case Area::Map:
                    area = r.Map();
                    break;
                case Area::Comments:
                    area = r.Comments();
                    break;
                case Area::Players:
                    area = r.Players();
                    break;
                case Area::Winners:
                    area = r.Winners();
                    break;
                case Area::Losers:
                    area = r.Losers();
                    break;
            }
            // Areas with several names keep a NUL after each name, so a needle cannot match across
            // two names.
            return area.find(t.needle) != std::string_view::npos;
        }
        case Kind::GameType:
            return within(r.gameType);
        case Kind::Rating:
            return within(r.rating);
        case Kind::Length:
            return within(r.lengthSeconds);
        case Kind::Day:
            return within(r.day);
        case Kind::Broodwar:
            // Brood War is tested as the number 1 and other files as 0, against the same range.
            return within(r.broodwar ? 1 : 0);
        case Kind::Race:
            // Passes when any wanted race appears on either side.
            return ((r.winnerRaces | r.loserRaces) & t.races) != 0;
        case Kind::Matchup:
            // Only for game type 0. Either side may hold either race set, e.g. winners {Zerg}
            // against losers {Terran} matches both Zerg-versus-Terran and Terran-versus-Zerg.
            return r.gameType == 0 && ((r.winnerRaces == t.races && r.loserRaces == t.otherRaces) ||
                                       (r.winnerRaces == t.otherRaces && r.loserRaces == t.races));
        case Kind::Dead:
            return fileMissing;
    }
    // Reached only by a kind value outside the enum.
    return false;
}

bool FilterQuery::Matches(const FilterRecord& record, bool fileMissing) const {
    for (const Term& t : terms_) {
        // A plain term fails when Holds is false; a negated term fails when Holds is true. A query
        // with no terms matches every record.
        if (Holds(t, record, fileMissing) == t.negated) return false;
    }
    return true;
}

}  // namespace tallowin
