/*
 * Opens the Statistics window and exports the list as a CSV file. The form reads the catalogue
 * itself and reaches back through hooks: the code page, the aliases read from and written to
 * Settings, the CSV export, and showGames, which puts a query into the filter box and brings the
 * main window forward.
 */
#include <QHeaderView>
#include <QToolButton>

#include "app/MainForm.h"
#include "search/FilterField.h"
#include "search/ListFilterModel.h"
#include "statistics/StatisticsForm.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {

// The Statistics window (made at its first use, then kept: it counts again whenever the
// catalogue changes) and the list as a CSV file.

void TMainForm::BuildStatisticsButton() {
    StatisticsBtn = AddButton(QIcon(QStringLiteral(":/icons/statistics.svg")), "Statistics (F7)",
                              &TMainForm::StatisticsBtnClick);
}

void TMainForm::StatisticsBtnClick() {
    Guarded([this] {
        // Made on the first click only; later clicks just bring the same form forward.
        if (!Statistics) {
            TStatisticsForm::Hooks hooks;
            hooks.prompter = &prompter();
            hooks.writer = &fileWriter();
            hooks.codePage = [this] { return texts_->CodePage(); };
            hooks.aliases = [this] { return Settings.Aliases; };
            hooks.aliasesChanged = [this](const AliasGroups& groups) { Settings.Aliases = groups; };
            hooks.exportList = [this] { ExportListCsvClick(); };
            hooks.showGames = [this](const QString& query) {
                Guarded([this, &query] {
                    FilterBox->setText(query);
                    // Applied at once, so the list shows the games before the status line names
                    // them.
                    FilterBox->ApplyNow();
                    ShowStatus(QStringLiteral("Showing the games of %1").arg(query));
                    activateWindow();
                });
            };
            Statistics = new TStatisticsForm(catalogue_, std::move(hooks), this);
        }
        Statistics->show();
        Statistics->raise();
        Statistics->activateWindow();
    });
}

void TMainForm::ExportListCsvClick() {
    Guarded([this] {
        // The columns as the list shows them: in their order, hidden ones left out.
        std::vector<int> columns;
        // Visual order mapped to logical indexes: if column 2 was dragged to the front, columns
        // begins with 2.
        for (int visual = 0; visual < Header->count(); ++visual) {
            const int logical = Header->logicalIndex(visual);
            if (!Header->isSectionHidden(logical)) columns.push_back(logical);
        }
        // The count is taken from Filter, so it covers the rows the filter shows.
        if (ExportCsv(*Filter, columns, QStringLiteral("Export the list as CSV"), prompter(),
                      fileWriter(), this))
            ShowStatus(QStringLiteral("Exported %L1 rows as CSV").arg(Filter->rowCount()));
    });
}

}  // namespace tallowin
