#pragma once

#include <optional>

#include "catalogue/DecodedTexts.h"
#include "search/SearchRec.h"

class QAbstractItemView;
class QWidget;

namespace tallowin {

class Prompter;

// Find Next on the list that shows the catalogue of `texts`, perhaps through a filter that hides
// rows (only the shown rows are searched), matching the texts as the user reads them, whatever
// encoding the file holds them in: the selection cleared (the focused row stays),
// the next match after `lastFound` scrolled just into view without horizontal scrolling and
// selected, or, when none follows, the list scrolled to its end and the user told. `lastFound`
// follows. Returns false, doing nothing, when no criterion is active: the caller runs Find.
bool FindNextInList(DecodedTexts& texts, QAbstractItemView& list,
                    const TReplaySearchRec& rec, std::optional<RowId>& lastFound,
                    Prompter& prompter, QWidget* parent);

}  // namespace tallowin
