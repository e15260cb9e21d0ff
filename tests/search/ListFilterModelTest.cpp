#include "search/ListFilterModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/ColumnLayout.h"
#include "support/TempFolder.h"
#include "view/ReplayListModel.h"

namespace tallowin {
namespace {

// A catalogue of rows named by their maps, under the filter, watched by Qt's model tester
// through every change. The selection stands for what the user has selected in the list.
struct FilteredList {
    Catalogue catalogue;
    ReplayListModel model{catalogue};
    ListFilterModel filter{model};
    QAbstractItemModelTester tester{&filter, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QItemSelectionModel selection{&filter};

    void Add(std::initializer_list<const char*> maps) {
        std::vector<TReplayEntry> entries;
        for (const char* map : maps) entries.emplace_back().Map = map;
        catalogue.AppendEntries(std::move(entries));
    }
    void Query(const char* text) { filter.SetQuery(FilterQuery::Parse(text)); }

    static std::string MapOf(const QModelIndex& index) {
        const auto* entry = index.data(ReplayListModel::EntryRole).value<const TReplayEntry*>();
        return entry ? entry->Map : "?";
    }
    // The maps of the rows shown, top to bottom, e.g. "a1 b1".
    std::string Shown() const {
        std::string names;
        for (int row = 0; row < filter.rowCount(); ++row)
            names += (row ? " " : "") + MapOf(filter.index(row, 0));
        return names;
    }
    std::string Selected() const {
        std::string names;
        for (const QModelIndex& index : selection.selectedRows())
            names += (names.empty() ? "" : " ") + MapOf(index);
        return names;
    }
    // Every shown row maps to a catalogue row the filter shows, in catalogue order, and back.
    void CheckMapping() const {
        int previous = -1;
        std::size_t shown = 0;
        for (int row = 0; row < filter.rowCount(); ++row) {
            const QModelIndex source = filter.mapToSource(filter.index(row, kColMap));
            ASSERT_TRUE(source.isValid());
            ASSERT_EQ(source.column(), kColMap);
            ASSERT_GT(source.row(), previous);
            ASSERT_TRUE(filter.IsShown(static_cast<std::size_t>(source.row())));
            ASSERT_EQ(filter.mapFromSource(source), filter.index(row, kColMap));
            previous = source.row();
        }
        for (std::size_t i = 0; i < catalogue.size(); ++i) shown += filter.IsShown(i);
        ASSERT_EQ(shown, static_cast<std::size_t>(filter.rowCount()));
    }
    void Select(const char* map) {
        for (int row = 0; row < filter.rowCount(); ++row) {
            if (MapOf(filter.index(row, 0)) == map)
                selection.select(filter.index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

// Rows named by their maps whose files are `folder`/<map>.rep, made or not.
void AddFiles(FilteredList& list, const test::TempFolder& folder,
              std::initializer_list<const char*> maps) {
    std::vector<TReplayEntry> entries;
    for (const char* map : maps) {
        TReplayEntry& e = entries.emplace_back();
        e.Map = map;
        e.FileName = folder / (std::string(map) + ".rep");
    }
    list.catalogue.AppendEntries(std::move(entries));
}

bool CheckEnds(const ListFilterModel& filter) {
    return QTest::qWaitFor([&filter] { return !filter.CheckingFiles(); }, 10'000);
}

// "dead" looks at the disk again each time it is applied and when told that files changed, on a
// thread of its own: the keystroke does not wait for it, and the rows follow when it ends.
TEST(ListFilterModel, DeadChecksTheFilesAgainAwayFromTheKeystroke) {
    test::TempFolder folder;
    folder.File("a.rep");
    folder.File("b.rep");
    FilteredList list;
    AddFiles(list, folder, {"a", "b", "c"});

    list.Query("dead");
    EXPECT_TRUE(list.filter.CheckingFiles());
    ASSERT_TRUE(CheckEnds(list.filter));
    EXPECT_EQ(list.Shown(), "c");

    // A file deleted on disk, and rows added and reordered while the check runs.
    std::filesystem::remove(folder / "b.rep");
    list.Query("dead");
    ASSERT_TRUE(list.filter.CheckingFiles());
    AddFiles(list, folder, {"d"});
    folder.File("e.rep");
    AddFiles(list, folder, {"e"});
    list.catalogue.Reorder({4, 3, 2, 1, 0});
    ASSERT_TRUE(CheckEnds(list.filter));
    EXPECT_EQ(list.Shown(), "d c b");
    list.CheckMapping();

    // Told that files changed, it checks again while "dead" is applied, and only then.
    folder.File("b.rep");
    list.filter.FilesChanged();
    EXPECT_TRUE(list.filter.CheckingFiles());
    ASSERT_TRUE(CheckEnds(list.filter));
    EXPECT_EQ(list.Shown(), "d c");
    list.Query("-dead");
    ASSERT_TRUE(CheckEnds(list.filter));
    EXPECT_EQ(list.Shown(), "e b a");
    list.Query("a");
    list.filter.FilesChanged();
    EXPECT_FALSE(list.filter.CheckingFiles());

    // A list that goes while its check runs stops the check.
    FilteredList gone;
    AddFiles(gone, folder, {"x", "y"});
    gone.Query("dead");
}

// Each change the catalogue and the user make: the rows shown, the selection that survives it
// and a mapping that holds, under the model tester's checks of every signal.
TEST(ListFilterModel, FollowsQueriesAndEveryChangeOfTheCatalogue) {
    FilteredList list;
    list.Add({"a1", "b1", "a2", "b2", "a3"});
    EXPECT_EQ(list.Shown(), "a1 b1 a2 b2 a3");
    list.Select("a2");
    list.Select("b2");

    list.Query("map:a");
    EXPECT_EQ(list.Shown(), "a1 a2 a3");
    EXPECT_EQ(list.Selected(), "a2");  // b2 went with its row
    list.CheckMapping();

    list.Add({"b3", "a4"});  // one hidden, one shown
    EXPECT_EQ(list.Shown(), "a1 a2 a3 a4");
    list.CheckMapping();

    list.catalogue.Entry(1).Map = "a-now";  // b1 comes in
    list.catalogue.NotifyChanged(1);
    EXPECT_EQ(list.Shown(), "a1 a-now a2 a3 a4");
    EXPECT_EQ(list.Selected(), "a2");
    list.catalogue.Entry(0).Map = "gone";  // a1 goes
    list.catalogue.NotifyChanged(0);
    EXPECT_EQ(list.Shown(), "a-now a2 a3 a4");
    list.CheckMapping();

    // Rows: gone a-now a2 b2 a3 b3 a4. Remove b2 and a3 (hidden and shown together), then gone.
    list.catalogue.DeleteRows({3, 4});
    EXPECT_EQ(list.Shown(), "a-now a2 a4");
    list.catalogue.Delete(0);
    EXPECT_EQ(list.Shown(), "a-now a2 a4");
    EXPECT_EQ(list.Selected(), "a2");
    list.CheckMapping();

    // Rows: a-now a2 b3 a4. A header click reverses them: the selection moves with a2.
    list.catalogue.Reorder({3, 2, 1, 0});
    EXPECT_EQ(list.Shown(), "a4 a2 a-now");
    EXPECT_EQ(list.Selected(), "a2");
    list.CheckMapping();

    list.Query("");
    EXPECT_EQ(list.Shown(), "a4 b3 a2 a-now");
    EXPECT_EQ(list.Selected(), "a2");
    list.Query("nothing");
    EXPECT_EQ(list.Shown(), "");
    // The captions stay when no row is shown.
    EXPECT_EQ(list.filter.headerData(kColMap, Qt::Horizontal).toString(),
              list.model.headerData(kColMap, Qt::Horizontal, Qt::DisplayRole).toString());
    list.Query("map:b");
    EXPECT_EQ(list.Shown(), "b3");

    list.catalogue.Rebuild([](Catalogue& rows) {
        rows.Clear();
        rows.AppendEntry().Map = "b9";  // told as one reset when the fill is done
        rows.AppendEntry().Map = "c9";
    });
    EXPECT_EQ(list.Shown(), "b9");
    list.CheckMapping();
}

// A change that leaves a row shown is told as a change of that row alone.
TEST(ListFilterModel, AChangedShownRowIsToldAsChangedInItsPlace) {
    FilteredList list;
    list.Add({"a1", "b1", "a2"});
    list.Query("map:a");
    QSignalSpy changed(&list.filter, &QAbstractItemModel::dataChanged);
    QSignalSpy layout(&list.filter, &QAbstractItemModel::layoutChanged);
    list.catalogue.Entry(2).Map = "a2 renamed";
    list.catalogue.NotifyChanged(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), list.filter.index(1, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), list.filter.index(1, kColumnCount - 1));
    EXPECT_EQ(layout.count(), 0);
    list.catalogue.Entry(1).Map = "b1 moved";  // hidden before and after: nothing to tell
    list.catalogue.NotifyChanged(1);
    EXPECT_EQ(changed.count(), 1);
}

// After a reload the records are built a slice at a time while idle. A query, or a change of the
// catalogue, that comes before every record is built shows what a list whose records were all
// built at once shows: the same changes are made to both.
TEST(ListFilterModel, RowsWhoseRecordIsNotBuiltYetAnswerAsBuiltOnes) {
    constexpr int kRows = 150;  // a few slices of the smallest size
    const auto map = [](int i) { return (i % 3 == 0 ? "a" : "b") + std::to_string(i); };
    struct Case {
        const char* name;
        std::function<void(Catalogue&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Catalogue&) {}},
        {"rows removed across built and unbuilt ones",
         [](Catalogue& c) {
             std::vector<std::size_t> rows;
             for (std::size_t i = 20; i < 30; ++i) rows.push_back(i);
             for (std::size_t i = 50; i < 110; ++i) rows.push_back(i);
             c.DeleteRows(rows);
         }},
        {"the order reversed",
         [](Catalogue& c) {
             std::vector<std::size_t> order;
             for (std::size_t i = c.size(); i-- > 0;) order.push_back(i);
             c.Reorder(order);
         }},
        {"a row not built yet changed",
         [](Catalogue& c) {
             c.Entry(140).Map = "a-changed";
             c.NotifyChanged(140);
         }},
        {"rows added",
         [](Catalogue& c) {
             std::vector<TReplayEntry> more(2);
             more[0].Map = "a-new";
             more[1].Map = "b-new";
             c.AppendEntries(std::move(more));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilteredList built;
        std::vector<TReplayEntry> entries(kRows);
        for (int i = 0; i < kRows; ++i) entries[static_cast<std::size_t>(i)].Map = map(i);
        built.catalogue.AppendEntries(std::vector<TReplayEntry>(entries));
        FilteredList idle;
        idle.filter.PrepareWhileIdle(std::chrono::microseconds(0));
        idle.catalogue.Rebuild([&entries](Catalogue& rows) {
            for (const TReplayEntry& entry : entries) rows.AppendEntry() = entry;
        });
        QCoreApplication::processEvents();  // one slice
        ASSERT_FALSE(idle.filter.Prepared());
        c.change(built.catalogue);
        c.change(idle.catalogue);
        EXPECT_EQ(idle.Shown(), built.Shown());
        idle.Query("map:a");
        built.Query("map:a");
        EXPECT_EQ(idle.Shown(), built.Shown());
        idle.CheckMapping();
        EXPECT_TRUE(idle.filter.Prepared());  // a query that reads the records builds them

        // With nothing filtered, a reload leaves the records to the idle slices again.
        for (FilteredList* list : {&idle, &built}) {
            list->Query("");
            list->catalogue.Rebuild([&entries](Catalogue& rows) {
                rows.Clear();
                for (const TReplayEntry& entry : entries) rows.AppendEntry() = entry;
            });
        }
        EXPECT_FALSE(idle.filter.Prepared());
        EXPECT_TRUE(QTest::qWaitFor([&idle] { return idle.filter.Prepared(); }, 10'000));
        idle.Query("map:b1");
        built.Query("map:b1");
        EXPECT_EQ(idle.Shown(), built.Shown());
    }
}

}  // namespace
}  // namespace tallowin
