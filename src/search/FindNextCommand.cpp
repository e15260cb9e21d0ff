/*
 * Runs one find-next step on a list view. FindNext looks for the next row after lastFound that
 * meets the search record. FindNextInList then either selects and reveals that row, or clears the
 * selection, scrolls to the bottom and shows a not-found message.
 */
#include "search/FindNextCommand.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>

#include "platform/Prompter.h"
#include "search/FindNext.h"
#include "view/QtText.h"

namespace tallowin {

bool FindNextInList(DecodedTexts& texts, QAbstractItemView& list,
                    const TReplaySearchRec& rec, std::optional<RowId>& lastFound,
                    Prompter& prompter, QWidget* parent) {
    const FindNextResult result = FindNext(texts, rec, lastFound);
    // With no criterion active, this returns false and leaves the selection and lastFound
    // untouched.
    if (result.What == FindNextResult::Outcome::OpenFind) return false;

    QItemSelectionModel& selection = *list.selectionModel();
    selection.clearSelection();
    if (result.What == FindNextResult::Outcome::Found) {
        const QModelIndex row = list.model()->index(static_cast<int>(result.Position), 0);
        // The horizontal scroll position is saved and restored around scrollTo, so revealing the
        // row moves the view only vertically.
        QScrollBar& across = *list.horizontalScrollBar();
        const int left = across.value();
        list.scrollTo(row, QAbstractItemView::EnsureVisible);
        across.setValue(left);
        selection.select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        // Where the walk's end left it: past the last row.
        list.scrollToBottom();
    }
    // Kept for the next call, whose walk begins just after this row.
    lastFound = result.LastFound();
    if (result.What == FindNextResult::Outcome::NotFound) {
        prompter.Message(parent, Prompter::Icon::None, QApplication::applicationName(),
                         ToQString(kNotFoundText), QMessageBox::Ok, QMessageBox::Ok);
    }
    return true;
}

}  // namespace tallowin
