/*
 * Checks that ReplayListModel mirrors the Catalogue it is built on: row counts after each kind of
 * change, the selection and current row through a reorder, and header captions and hints. The
 * Fatal tester aborts at the first signal sequence that breaks Qt's model rules, so every
 * catalogue call in the first test also checks the signals it causes.
 */
#include "view/ReplayListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(ReplayListModel, FollowsEveryChangeOfTheCatalogue) {
    Catalogue catalogue;
    ReplayListModel model(catalogue);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 11);
    catalogue.AppendMany(5);
    EXPECT_EQ(model.rowCount(), 5);
    // Deleting rows 1 and 3 of five leaves three, which is why the reorder lists exactly three
    // positions.
    catalogue.DeleteRows({1, 3});
    catalogue.Reorder({2, 0, 1});
    catalogue.NotifyChanged(0);
    catalogue.NotifyAllChanged();
    // Three entries appended to the three that are left give six rows.
    catalogue.Rebuild([](Catalogue& c) { c.AppendMany(3); });
    EXPECT_EQ(model.rowCount(), 6);
    catalogue.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ReplayListModel, SelectionAndCurrentRowFollowTheirEntriesThroughAReorder) {
    Catalogue catalogue;
    for (const char* n : {"a", "b", "c", "d"}) catalogue.AppendEntry().FileName = n;
    ReplayListModel model(catalogue);
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::NoUpdate);
    // Reversing the order moves the selected b from row 1 to row 2 and the current d from row 3 to
    // row 0; the model must carry both along.
    catalogue.Reorder({3, 2, 1, 0});  // d c b a
    const QModelIndexList rows = selection.selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(model.EntryAt(rows[0].row()).FileName, "b");
    EXPECT_EQ(model.EntryAt(selection.currentIndex().row()).FileName, "d");
}

TEST(ReplayListModel, HeaderShowsTheCaptions) {
    Catalogue catalogue;
    ReplayListModel model(catalogue);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Filename");
    EXPECT_EQ(model.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), "Comments");
    EXPECT_EQ(ReplayListModel::ColumnHint(8),
              "Platform and version of Starcraft the game was played on");
}

}  // namespace
}  // namespace tallowin
