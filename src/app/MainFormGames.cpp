/*
 * Adds two toolbar buttons with icons from the resources and runs their commands inside Guarded.
 * One relinks missing entries from FDFolder, reports in the status bar, then tells the filter that
 * files changed. The other selects the rows that FindDuplicateGameRows returns.
 */
#include <QIcon>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QToolButton>

#include "app/MainForm.h"
#include "editing/GameCommands.h"
#include "search/ListFilterModel.h"
#include "view/ImageList.h"
#include "view/ReplayListView.h"

namespace tallowin {

// Commands that follow a game rather than a file name: finding moved replays and selecting the
// entries that hold one game twice.

void TMainForm::BuildGameButtons() {
    // Turns a resource path into an icon for AddButton.
    const auto add = [this](const char* icon, const QString& hint, void (TMainForm::*handler)()) {
        return AddButton(QIcon(QString::fromLatin1(icon)), hint, handler);
    };
    RelinkBtn =
        add(":/icons/relink.svg", QStringLiteral("Find moved replays"), &TMainForm::RelinkBtnClick);
    DuplicateGamesBtn = add(":/icons/duplicate-games.svg", QStringLiteral("Select duplicate games"),
                            &TMainForm::DuplicateGamesBtnClick);
}

void TMainForm::RelinkBtnClick() {
    Guarded([this] {
        EditingContext context{this, prompter(), catalogue(), SCPath, Settings.ReadReplayFacts};
        if (const QString report = RelinkMissingEntries(context, FDFolder); !report.isEmpty())
            ShowStatus(report);
    });
    Filter->FilesChanged();
}

void TMainForm::DuplicateGamesBtnClick() {
    Guarded([this] {
        const DuplicateGameRows found = FindDuplicateGameRows(catalogue());
        QItemSelection selection;
        for (std::size_t row : found.Rows) {
            // Catalogue rows are used directly as the list model's row numbers.
            const QModelIndex index = ReplayList->model()->index(static_cast<int>(row), 0);
            selection.select(index, index);
        }
        auto* model = ReplayList->selectionModel();
        // ClearAndSelect drops the earlier selection and Rows widens each index to its whole row;
        // with no rows found, the selection ends empty.
        model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current row to the first one found without touching the selection
        // just made.
        if (!found.Rows.empty())
            model->setCurrentIndex(
                ReplayList->model()->index(static_cast<int>(found.Rows.front()), 0),
                QItemSelectionModel::NoUpdate);
        ReplayList->viewport()->update();
        ShowStatus(found.Status);
    });
}

}  // namespace tallowin
