#include "search/FindNext.h"

#include "search/SearchMatch.h"

namespace tallowin {

FindNextResult FindNext(const Catalogue& catalogue, const TReplaySearchRec& rec,
                        std::optional<RowId> lastFound) {
    using Outcome = FindNextResult::Outcome;
    if (!AnyCriterionActive(rec)) return {Outcome::OpenFind};

    std::size_t start = 0;
    if (lastFound) {
        // A removed row is never followed: the walk then begins at the top.
        if (const auto at = catalogue.PositionOf(*lastFound)) start = *at + 1;
    }
    for (std::size_t i = start; i < catalogue.size(); ++i) {
        if (MatchesSearch(catalogue.Entry(i), rec)) {
            return {Outcome::Found, i, catalogue.Id(i)};
        }
    }
    return {Outcome::NotFound};
}

}  // namespace tallowin
