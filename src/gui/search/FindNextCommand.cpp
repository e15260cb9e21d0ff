#include "search/FindNextCommand.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>

#include "desktop/Prompter.h"
#include "search/FindNext.h"
#include "view/QtText.h"

namespace tallowin {

bool FindNextInList(DecodedTexts& texts, QAbstractItemView& list,
                    const TReplaySearchRec& rec, std::optional<RowId>& lastFound,
                    Prompter& prompter, QWidget* parent) {
    // The list may show the catalogue through a filter: only its rows are searched, and a
    // catalogue position becomes a row of the list through it.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list.model());
    const auto rowOf = [&](std::size_t position) {
        const int row = static_cast<int>(position);
        return proxy ? proxy->mapFromSource(proxy->sourceModel()->index(row, 0))
                     : list.model()->index(row, 0);
    };
    RowShown shown;
    if (proxy) shown = [&](std::size_t position) { return rowOf(position).isValid(); };
    const FindNextResult result = FindNext(texts, rec, lastFound, shown);
    if (result.What == FindNextResult::Outcome::OpenFind) return false;

    QItemSelectionModel& selection = *list.selectionModel();
    selection.clearSelection();
    if (result.What == FindNextResult::Outcome::Found) {
        const QModelIndex row = rowOf(result.Position);
        QScrollBar& across = *list.horizontalScrollBar();
        const int left = across.value();
        list.scrollTo(row, QAbstractItemView::EnsureVisible);
        across.setValue(left);
        selection.select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        // Where the walk's end left it: past the last row.
        list.scrollToBottom();
    }
    lastFound = result.LastFound();
    if (result.What == FindNextResult::Outcome::NotFound) {
        prompter.Message(parent, Prompter::Icon::None, QApplication::applicationName(),
                         ToQString(kNotFoundText), QMessageBox::Ok, QMessageBox::Ok);
    }
    return true;
}

}  // namespace tallowin
