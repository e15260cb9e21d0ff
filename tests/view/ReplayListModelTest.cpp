/*
 * Tests that ReplayListModel mirrors a Catalogue as a Qt item model. Each test builds the
 * catalogue first, puts the model over it, then drives the catalogue and reads the model back. Row
 * counts must follow appends, deletes, reorders, rebuilds and clears, and selections must move
 * with their entries. Each column yields display, spoken and tooltip text plus custom roles.
 * In-place changes must emit dataChanged over whole rows, and a rebuild that throws must still end
 * its reset.
 */
#include "view/ReplayListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"

namespace tallowin {
namespace {

TEST(ReplayListModel, FollowsEveryChangeOfTheCatalogue) {
    Catalogue catalogue;
    ReplayListModel model(catalogue);
    // The Fatal tester aborts on any inconsistent model signal, so every catalogue change below is
    // also checked for correctly paired begin/end notifications.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.columnCount(), 11);
    catalogue.AppendMany(5);
    EXPECT_EQ(model.rowCount(), 5);
    // Five rows minus rows 1 and 3 leave three, which is why the next Reorder takes a permutation
    // of three positions.
    catalogue.DeleteRows({1, 3});
    catalogue.Reorder({2, 0, 1});
    catalogue.NotifyChanged(0);
    catalogue.NotifyAllChanged();
    // Rebuild keeps the three rows left by the reorder and the fill appends three more, giving 3 +
    // 3 = 6.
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
    // Row 1 ("b") is selected and row 3 ("d") is current. After the reversal, b sits at row 2 and
    // d at row 0, so both must have moved with their entries.
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::NoUpdate);
    catalogue.Reorder({3, 2, 1, 0});  // d c b a
    const QModelIndexList rows = selection.selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(model.EntryAt(rows[0].row()).FileName, "b");
    EXPECT_EQ(model.EntryAt(selection.currentIndex().row()).FileName, "d");
}

// GameType 1 shows as "2x2". The third winner slot is filled too, yet only two winners appear
// below, so the game type bounds how many slots are read.
TReplayEntry TwoByTwo() {
    TReplayEntry e;
    e.FileName = "/r/Grand Final.rep";
    TryEncodeDate(2003, 7, 9, e.FileDate);
    // 61440 bytes is 60 × 1024, shown as "60K".
    e.FileSize = 61440;
    e.GameType = 1;
    e.Winners[0] = {"Boxer", kTerran};
    e.Winners[1] = {"Yo\xC3\xA9", kProtoss};  // UTF-8
    e.Winners[2] = {"unused slot", kZerg};
    e.Losers[0] = {"Nal_rA", kProtoss};
    e.Losers[1] = {"YellOw", kZerg};
    TryEncodeTime(0, 38, 44, 0, e.Length);
    e.Map = "Lost Temple";
    e.Platform = {true, "1.08b"};
    e.Rating = 7;
    // Names are decoded as UTF-8 and comments as Windows-1252, yet both display the same é.
    e.Comments = "great \xE9 game";  // Windows-1252
    return e;
}

// What each column shows and what a screen reader says for it.
TEST(ReplayListModel, EachColumnHasItsShownAndSpokenText) {
    // Format settings are global, so the originals are kept here and restored at the end for the
    // other tests.
    const FormatSettings saved = CurrentFormatSettings();
    FormatSettings formats = saved;
    formats.ShortDateFormat = "dd/MM/yy";
    formats.DateSeparator = '/';
    formats.LongTimeFormat = "h:nn:ss AMPM";  // the list shows a duration all the same
    SetFormatSettings(formats);
    Catalogue catalogue;
    catalogue.AppendEntry() = TwoByTwo();
    // The second entry uses a game type, a rating and a race outside the known tables: the empty
    // and uncaptioned cases below.
    TReplayEntry& odd = catalogue.AppendEntry();
    odd.GameType = 9;
    odd.Rating = 12;
    odd.Winners[0] = {"Boxer", 7};
    ReplayListModel model(catalogue);
    const struct {
        int row, column;
        const char* shown;
        const char* spoken;
    } cases[] = {
        {0, kColFilename, "/r/Grand Final.rep", "/r/Grand Final.rep"},
        {0, kColDate, "09/07/03", "09/07/03"},
        {0, kColSize, "60K", "60K"},
        {0, kColType, "2x2", "2x2"},
        {0, kColVictory, "Boxer, Yo\u00E9", "Boxer (Terran), Yo\u00E9 (Protoss)"},
        {0, kColDefeat, "Nal_rA, YellOw", "Nal_rA (Protoss), YellOw (Zerg)"},
        {0, kColLength, "0:38:44", "0:38:44"},
        {0, kColMap, "Lost Temple", "Lost Temple"},
        {0, kColPlatform, "1.08b", "Starcraft: Broodwar 1.08b"},
        {0, kColRating, "7", "7 (Good)"},
        {0, kColComments, "great \u00E9 game", "great \u00E9 game"},
        // Out of the tables: no players, a race without a name, a rating without a caption.
        {1, kColType, "", ""},
        {1, kColVictory, "", ""},
        {1, kColPlatform, "", "Starcraft"},
        {1, kColRating, "12", "12"},
    };
    for (const auto& c : cases) {
        const QModelIndex index = model.index(c.row, c.column);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.shown)) << c.column;
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(c.spoken))
            << c.column;
        // For every case the tooltip must equal the spoken text.
        EXPECT_EQ(index.data(Qt::ToolTipRole), index.data(Qt::AccessibleTextRole));
    }
    // The entry is changed without NotifyChanged; data() reads the catalogue live. With game type
    // 0 the race without a name leaves the name alone, with no bracket.
    odd.GameType = 0;
    EXPECT_EQ(model.index(1, kColVictory).data(Qt::AccessibleTextRole).toString(), "Boxer");
    SetFormatSettings(saved);
}

TEST(ReplayListModel, RolesHandTheEntryAndWhatTheListDraws) {
    Catalogue catalogue;
    catalogue.AppendEntry() = TwoByTwo();
    catalogue.AppendEntry().Platform.Broodwar = false;
    ReplayListModel model(catalogue);
    // EntryRole hands out a pointer to the catalogue's own entry, compared by address.
    EXPECT_EQ(model.index(1, kColMap).data(ReplayListModel::EntryRole).value<const TReplayEntry*>(),
              &catalogue.Entry(1));
    // Entry 0 (Broodwar) gives picture 3, entry 1 (Broodwar false) gives 4, and a column without a
    // picture gives -1.
    EXPECT_EQ(model.index(0, kColPlatform).data(ReplayListModel::PictureRole).toInt(), 3);
    EXPECT_EQ(model.index(1, kColPlatform).data(ReplayListModel::PictureRole).toInt(), 4);
    EXPECT_EQ(model.index(0, kColMap).data(ReplayListModel::PictureRole).toInt(), -1);
    EXPECT_EQ(model.index(0, kColDefeat).data(ReplayListModel::PlayerNamesRole).toStringList(),
              (QStringList{"Nal_rA", "YellOw"}));
    EXPECT_FALSE(model.index(0, kColMap).data(ReplayListModel::PlayerNamesRole).isValid());
}

// Views repaint a row only when told; an entry changed in place must say so for its row.
TEST(ReplayListModel, AChangedEntryEmitsDataChangedForItsRow) {
    Catalogue catalogue;
    catalogue.AppendMany(4);
    ReplayListModel model(catalogue);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Changing the field alone emits nothing; NotifyChanged(2) must produce exactly one signal
    // spanning every column of row 2.
    catalogue.Entry(2).Rating = 9;
    catalogue.NotifyChanged(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(2, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(2, kColumnCount - 1));
    EXPECT_EQ(model.index(2, kColRating).data().toString(), "9");
    // A single signal covers rows 0 to 3, rather than one signal per row.
    catalogue.NotifyAllChanged();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed[1][1].value<QModelIndex>(), model.index(3, kColumnCount - 1));
}

// A fill that throws still ends the model's reset: the model is usable and counts the rows.
TEST(ReplayListModel, AThrowingRebuildStillEndsTheReset) {
    Catalogue catalogue;
    ReplayListModel model(catalogue);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The fill appends two rows and then throws. The exception leaves Rebuild, but the reset still
    // ends once and the two rows stay counted.
    EXPECT_THROW(catalogue.Rebuild([](Catalogue& c) {
        c.AppendMany(2);
        throw std::runtime_error("cut short");
    }),
                 std::runtime_error);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    // Appending after the failed rebuild shows the model still tracks the catalogue.
    catalogue.Append();
    EXPECT_EQ(model.rowCount(), 3);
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
