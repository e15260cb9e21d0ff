#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "catalogue/DecodedTexts.h"
#include "search/SearchRec.h"

namespace tallowin {

// What one Find Next does, for the main window to carry out.
struct FindNextResult {
    enum class Outcome {
        OpenFind,  // no criterion is active: run Find (the dialog) instead; nothing else changes
        Found,     // clear the selection, scroll Position into view, select it
        NotFound,  // clear the selection, scroll to the end of the list, then show kNotFoundText
    };
    Outcome What = Outcome::NotFound;
    std::size_t Position = 0;  // Found only
    RowId Row = 0;             // Found only

    // The main window's LastFound after this run.
    std::optional<RowId> LastFound() const {
        return What == Outcome::Found ? std::optional<RowId>(Row) : std::nullopt;
    }
};

inline constexpr std::string_view kNotFoundText = "Sorry, such a replay wasn't found";

// Whether the list shows the row at a position (a filter may hide some); empty: all are shown.
using RowShown = std::function<bool(std::size_t position)>;

// Walks the rows in their current order from the one after `lastFound` (which follows its row
// through sorting) or, when there is none or its row has been removed, from the first row, and
// stops at the first shown entry that MatchesSearch. There is no wrap-around.
FindNextResult FindNext(const Catalogue& catalogue, const TReplaySearchRec& rec,
                        std::optional<RowId> lastFound, const RowShown& shown = {});

// The same walk over the texts as the user reads them, whatever encoding the file holds them
// in (see MatchesSearch); the texts of each row are decoded once and kept.
FindNextResult FindNext(DecodedTexts& texts, const TReplaySearchRec& rec,
                        std::optional<RowId> lastFound, const RowShown& shown = {});

}  // namespace tallowin
