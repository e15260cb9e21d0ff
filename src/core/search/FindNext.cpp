/*
 * Find Next over the catalogue: both overloads share one walk and differ only in whether an entry
 * is matched on its stored bytes or on its decoded texts.
 */
#include "search/FindNext.h"

#include "search/SearchMatch.h"

namespace tallowin {
namespace {

template <typename Matches>
FindNextResult Walk(const Catalogue& catalogue, const TReplaySearchRec& rec,
                    std::optional<RowId> lastFound, const RowShown& shown, Matches&& matches) {
    using Outcome = FindNextResult::Outcome;
    // Checked first, so with no criterion active the last found row is neither looked up nor
    // changed.
    if (!AnyCriterionActive(rec)) return {Outcome::OpenFind};

    std::size_t start = 0;
    if (lastFound) {
        // A removed row is never followed: the walk then begins at the top.
        if (const auto at = catalogue.PositionOf(*lastFound)) start = *at + 1;
    }
    for (std::size_t i = start; i < catalogue.size(); ++i) {
        // An empty RowShown converts to false, so then every row counts as shown; the first hit
        // ends the walk, and a walk that reaches the end reports NotFound.
        if ((!shown || shown(i)) && matches(i)) return {Outcome::Found, i, catalogue.Id(i)};
    }
    return {Outcome::NotFound};
}

}  // namespace

FindNextResult FindNext(const Catalogue& catalogue, const TReplaySearchRec& rec,
                        std::optional<RowId> lastFound, const RowShown& shown) {
    return Walk(catalogue, rec, lastFound, shown,
                [&](std::size_t i) { return MatchesSearch(catalogue.Entry(i), rec); });
}

FindNextResult FindNext(DecodedTexts& texts, const TReplaySearchRec& rec,
                        std::optional<RowId> lastFound, const RowShown& shown) {
    const Catalogue& catalogue = texts.catalogue();
    return Walk(catalogue, rec, lastFound, shown, [&](std::size_t i) {
        return MatchesSearch(catalogue.Entry(i), texts.Texts(i), rec);
    });
}

}  // namespace tallowin
