/*
 * Toolbar commands that find moved replays, select entries holding the same game twice, and read
 * game facts again. BuildGameButtons adds their buttons through AddButton. Each handler runs
 * inside Guarded and builds its EditingContext from the current settings at the time of the click.
 */
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include "app/MainForm.h"
#include "editing/GameCommands.h"
#include "editing/RereadFacts.h"
#include "search/ListFilterModel.h"
#include "view/ImageList.h"
#include "view/ReplayListView.h"

namespace tallowin {

// Commands that follow a game rather than a file name: finding moved replays and selecting the
// entries that hold one game twice.

void TMainForm::BuildGameButtons() {
    // Wraps AddButton so each button needs only a resource path, a hint and the handler; the path
    // is turned into an icon here.
    const auto add = [this](const char* icon, const QString& hint, void (TMainForm::*handler)()) {
        return AddButton(QIcon(QString::fromLatin1(icon)), hint, handler);
    };
    RelinkBtn =
        add(":/icons/relink.svg", QStringLiteral("Find moved replays"), &TMainForm::RelinkBtnClick);
    DuplicateGamesBtn = add(":/icons/duplicate-games.svg", QStringLiteral("Select duplicate games"),
                            &TMainForm::DuplicateGamesBtnClick);
    ReadFactsBtn = add(":/icons/read-facts.svg", QStringLiteral("Read game facts again"),
                       &TMainForm::ReadFactsBtnClick);
    ReadFactsBtn->setEnabled(false);  // until a row is selected
}

void TMainForm::RelinkBtnClick() {
    Guarded([this] {
        EditingContext context{this, prompter(), catalogue(), SCPath, Settings.ReadReplayFacts};
        if (const QString report = RelinkMissingEntries(context, FDFolder); !report.isEmpty())
            ShowStatus(report);
    });
    // Relinking can change the file behind a row, so the filter is told afterwards.
    Filter->FilesChanged();
}

void TMainForm::DuplicateGamesBtnClick() {
    Guarded([this] {
        const DuplicateGameRows found = FindDuplicateGameRows(
            catalogue(), [this](std::size_t row) { return Filter->IsShown(row); });
        SelectCatalogueRows(found.Rows);
        ShowStatus(found.Status);
    });
}

void TMainForm::ReadFactsBtnClick() {
    Guarded([this] {
        const EditingContext context{
            this, prompter(), catalogue(), SCPath, Settings.ReadReplayFacts, &texts()};
        if (const QString report = ReadGameFactsAgain(context, SelectedRows()); !report.isEmpty())
            ShowStatus(report);
    });
}

}  // namespace tallowin
