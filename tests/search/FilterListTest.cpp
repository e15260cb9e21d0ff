/*
 * Drives the replay list's filter through a test MainWindow as a user would, then checks which
 * catalogue rows the list shows. AddGames fills four entries that differ in each field a term can
 * match. Type enters text into the FilterBox key by key, applies it at once and waits for any
 * check of files on disk. Shown reads the visible rows back as bare file names, and some tests
 * call FilterChanged directly, skipping the field and its pause. Beyond matching, the tests cover
 * the error tooltip and status messages, the count label and what a screen reader gets from it,
 * painting, keys, sorting, selection commands, export, Find next, dropped files, saving and the
 * text decoder.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "catalogue/ColumnLayout.h"
#include "search/FilterField.h"
#include "search/ListFilterModel.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "support/TestDates.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

using test::Date;
using test::MainWindow;
using test::Time;

// Four games that each term tells apart. Rows are named by their file's own name.
void AddGames(MainWindow& w) {
    struct Game {
        const char* file;
        const char* map;
        TTeamPlayer winner, loser;
        int rating;
        TDateTime length, date;
        bool broodwar;
        const char* comments;
    };
    // Alpha alone has temple in its map, and delta alone has temple in its folder. Beta alone is
    // on the non-Brood War platform, and gamma alone has no comment.
    const Game games[] = {
        {"/r/alpha.rep", "The Lost Temple", {"Bob", kZerg}, {"Éric", kTerran}, 7, Time(0, 25, 0),
         Date(2024, 5, 10), true, "gg wp"},
        {"/r/beta.rep", "Python", {"박정석", kProtoss}, {"bobby", kZerg}, 3, Time(0, 12, 30),
         Date(2023, 12, 31), false, "close game"},
        {"/r/gamma.rep", "Jungle Story", {"Ann", kTerran}, {"Dan", kProtoss}, 9, Time(1, 5, 0),
         Date(2024, 1, 1), true, ""},
        {"/maps/temple/delta.rep", "Fighting Spirit", {"Zed", kZerg}, {"Yan", kTerran}, 5,
         Time(0, 8, 0), Date(2022, 6, 15), true, "good game"},
    };
    for (const Game& g : games) {
        TReplayEntry& e = w.catalogue().AppendEntry();
        e.FileName = g.file;
        e.Map = g.map;
        e.Winners[0] = g.winner;
        e.Losers[0] = g.loser;
        e.Rating = g.rating;
        e.Length = g.length;
        e.FileDate = g.date;
        // Only beta gets false here, and the bw and sc terms split the rows on this flag.
        e.Platform = {g.broodwar, g.broodwar ? "1.16" : "1.08"};
        e.Comments = g.comments;
    }
    TReplayEntry& gamma = w.catalogue().Entry(2);  // a 2X2 of Terrans against Protoss
    // GameType 1 plus a second player on each side makes gamma the only row matching type:2x2 in
    // the cases below.
    gamma.GameType = 1;
    gamma.Winners[1] = {"Cid", kTerran};
    gamma.Losers[1] = {"Eve", kProtoss};
    // Changes are announced once, after all four entries are complete.
    w.catalogue().NotifyAllChanged();
}

// Key by key; QTest knows only the keys of ASCII, so other letters come as the text of a key an
// input method would send.
void KeyIn(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        // Only the press is sent for non-ASCII characters, with Key_unknown carrying the character
        // as its text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(&widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

// Until the filter's check of the files on disk, if any, has ended and its rows are shown.
bool FilesChecked(MainWindow& w) {
    // Polls for up to ten seconds while processing events; false means the check was still
    // running.
    return QTest::qWaitFor([&w] { return !w.form->Filter->CheckingFiles(); }, 10'000);
}

// Types into the filter as the user does, then lets the pause after typing pass.
void Type(MainWindow& w, const QString& text) {
    FilterField& field = *w.form->FilterBox;
    field.setFocus();
    // Selecting everything first makes the new text replace the old rather than add to it.
    field.selectAll();
    if (text.isEmpty()) {
        // Empty text is entered as a Backspace over the selection, which clears the field.
        QTest::keyClick(&field, Qt::Key_Backspace);
    } else {
        KeyIn(field, text);
    }
    // ApplyNow skips the pause after typing, and processEvents lets the updates it posts run
    // before the wait for files.
    field.ApplyNow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FilesChecked(w));
}

// The names of the files the list shows, top to bottom, e.g. "alpha beta".
std::string Shown(MainWindow& w) {
    const QAbstractItemModel& rows = *w.form->ReplayList->model();
    std::string names;
    for (int row = 0; row < rows.rowCount(); ++row) {
        // EntryRole yields the catalogue entry behind the shown row, so names come from the
        // entries and not from the displayed text.
        const auto* entry =
            rows.index(row, 0).data(ReplayListModel::EntryRole).value<const TReplayEntry*>();
        // Keeps what follows the last slash and drops the four characters of ".rep", so
        // "/maps/temple/delta.rep" gives "delta".
        std::string name = entry->FileName.substr(entry->FileName.rfind('/') + 1);
        name.resize(name.size() - 4);
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

void SelectAll(MainWindow& w) {
    w.form->ReplayList->setFocus();
    // Ctrl+A in the list selects all of its rows, which are only the rows the filter shows.
    QTest::keyClick(w.form->ReplayList, Qt::Key_A, Qt::ControlModifier);
}

TEST(FilterList, EachKindOfTermShowsTheRowsItMatches) {
    MainWindow w;
    AddGames(w);
    // Tracing a few cases: "zvt" and "tvz" both give alpha and delta, so the order of races does
    // not matter. "game -close" keeps only delta, because beta's comment also has close.
    // "date>=13/12/23" is 13 December 2023, so it still keeps beta, dated 31 December 2023.
    const struct {
        const char* query;
        const char* shown;
    } cases[] = {
        {"", "alpha beta gamma delta"},
        {"temple", "alpha"},  // not delta: its folder is not looked at
        {"TEMPLE bob", "alpha"},
        {"bob", "alpha beta"},
        {"éRIC", "alpha"},
        {"박정", "beta"},
        {"\"close game\"", "beta"},
        {"close game", "beta"},
        {"game -close", "delta"},
        {"p:bob", "alpha beta"},
        {"w:bob", "alpha"},
        {"l:bob", "beta"},
        {"map:jungle", "gamma"},
        {"file:temple", "delta"},
        {"c:gg", "alpha"},
        {"type:2x2", "gamma"},
        {"race:p", "beta gamma"},
        {"race:random", ""},
        {"zvt", "alpha delta"},
        {"tvz", "alpha delta"},
        {"pvz", "beta"},
        {"rating>=7", "alpha gamma"},
        {"rating<5", "beta"},
        {"rating=5", "delta"},
        {"length>20m", "alpha gamma"},
        {"length<1h -length<10m", "alpha beta"},
        {"length=12:30", "beta"},
        {"date>=2024-01-01", "alpha gamma"},
        {"date:2024-05", "alpha"},
        {"date<2024", "beta delta"},
        // As the list shows dates, dd/mm/yy.
        {"date>=13/12/23", "alpha beta gamma"},
        {"date:31/12/23", "beta"},
        {"date<1/1/24 -date<=15/06/22", "beta"},
        {"bw", "alpha gamma delta"},
        {"sc", "beta"},
        {"-bw", "beta"},
        {"-p:bob -zvt", "gamma"},
        {"nothing-like-it", ""},
    };
    for (const auto& c : cases) {
        Type(w, QString::fromUtf8(c.query));
        EXPECT_EQ(Shown(w), c.shown) << c.query;
        // None of these terms is malformed, so the field never shows an error.
        EXPECT_FALSE(w.form->FilterBox->ShowsError()) << c.query;
    }
}

TEST(FilterList, ShownRowsKeepTheFlagsOfTheirEntries) {
    MainWindow w;
    AddGames(w);
    Type(w, "bob");
    const ListFilterModel& filter = *w.form->Filter;
    const QAbstractItemModel& source = *filter.sourceModel();
    ASSERT_EQ(filter.rowCount(), 2);
    for (int row = 0; row < filter.rowCount(); ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            const QModelIndex shown = filter.index(row, column);
            // Each shown cell has exactly the flags of the source cell it maps to.
            EXPECT_EQ(filter.flags(shown), source.flags(filter.mapToSource(shown)));
        }
    }
    // The invalid index, the root, has no flags.
    EXPECT_EQ(filter.flags(QModelIndex()), Qt::NoItemFlags);
}

TEST(FilterList, TakingKeystrokesBackShowsWhatTheShorterTextShows) {
    MainWindow w;
    AddGames(w);
    // Each step is applied at once through FilterChanged. Whenever the text shrinks back, the rows
    // must be exactly those the shorter text showed before; for example, "bobb" shows only beta,
    // and returning to "bob" brings alpha back.
    const struct {
        const char* field;
        const char* shown;
    } steps[] = {
        {"b", "alpha beta"}, {"bo", "alpha beta"}, {"bob", "alpha beta"}, {"bobb", "beta"},
        {"bob", "alpha beta"}, {"-bob", "gamma delta"}, {"bob", "alpha beta"},
        {"bo", "alpha beta"}, {"b", "alpha beta"}, {"", "alpha beta gamma delta"},
        {"g", "alpha beta gamma delta"}, {"ga", "beta gamma delta"}, {"g", "alpha beta gamma delta"},
    };
    for (const auto& step : steps) {
        w.form->FilterChanged(QString::fromUtf8(step.field));
        EXPECT_EQ(Shown(w), step.shown) << step.field;
    }
}

TEST(FilterList, AChangedEntryIsMatchedAgainWhenAKeystrokeIsTakenBack) {
    MainWindow w;
    AddGames(w);
    w.form->FilterChanged("bob");
    w.form->FilterChanged("bobx");
    EXPECT_EQ(Shown(w), "");
    // Gamma is renamed while hidden by "bobx", so going back to "bob" has to match it anew instead
    // of reusing the rows "bob" showed earlier.
    TReplayEntry& gamma = w.catalogue().Entry(2);
    gamma.Winners[0].Name = "Bobby";
    w.catalogue().NotifyChanged(2);
    w.form->FilterChanged("bob");
    EXPECT_EQ(Shown(w), "alpha beta gamma");
}

TEST(FilterList, DeadShowsTheRowsWhoseFileIsMissing) {
    MainWindow w;
    const std::string present = (w.folder.path() / "here.rep").string();
    // Only here.rep is written; gone.rep never exists, so dead matches gone alone and -dead
    // matches here alone.
    std::ofstream(present) << "x";
    w.catalogue().AppendEntry().FileName = present;
    w.catalogue().AppendEntry().FileName = (w.folder.path() / "gone.rep").string();
    w.catalogue().NotifyAllChanged();
    Type(w, "dead");
    EXPECT_EQ(Shown(w), "gone");
    Type(w, "-dead");
    EXPECT_EQ(Shown(w), "here");
}

// "dead" looks at the disk each time it is applied, and after the commands that change files.
TEST(FilterList, DeadChecksTheFilesAgainWhenAppliedAndAfterFilesChange) {
    MainWindow w;
    for (const char* name : {"a", "b", "c"}) {
        const std::string path = (w.folder.path() / (std::string(name) + ".rep")).string();
        // Only a and b are written to disk; c never is.
        if (std::string(name) != "c") std::ofstream(path) << "x";
        w.catalogue().AppendEntry().FileName = path;
    }
    w.catalogue().NotifyAllChanged();
    Type(w, "dead");
    EXPECT_EQ(Shown(w), "c");

    // Applying dead again looks at the disk once more and now finds a missing as well.
    std::filesystem::remove(w.folder.path() / "a.rep");
    Type(w, "");
    Type(w, "dead");
    EXPECT_EQ(Shown(w), "a c");
    // The count is taken over all three entries, with two of them matching.
    EXPECT_EQ(w.form->FilterCount->text(), "2 of 3 replays");

    // Find moved replays finds nothing in an empty folder, but the files went meanwhile.
    std::filesystem::remove(w.folder.path() / "b.rep");
    std::filesystem::create_directory(w.folder.path() / "empty");
    // The prompter answers the folder question with the empty folder, where nothing can be found.
    w.prompter.files.push_back(QString::fromStdString((w.folder.path() / "empty").string()));
    w.form->RelinkBtnClick();
    EXPECT_EQ(w.Status(), "No moved replay found; 3 still missing");
    // Relinking is a command that changes files, so the dead filter checks again on its own; by
    // then b is gone too, and all three rows show.
    EXPECT_TRUE(FilesChecked(w));
    EXPECT_EQ(Shown(w), "a b c");
}

TEST(FilterList, BadTermsTurnTheFieldRedNameTheProblemAndHideNothing) {
    MainWindow w;
    AddGames(w);
    const FilterField& field = *w.form->FilterBox;
    // The field's base colour before any error, kept for comparison.
    const QColor normal = field.palette().color(QPalette::Base);

    Type(w, "foo:x");
    EXPECT_TRUE(field.ShowsError());
    EXPECT_NE(field.palette().color(QPalette::Base), normal);
    // The tooltip starts with the bad term, followed by what is wrong with it.
    EXPECT_TRUE(field.toolTip().startsWith("foo:x: Unknown field")) << field.toolTip().toStdString();
    // A bad term hides nothing, so all four rows stay.
    EXPECT_EQ(Shown(w), "alpha beta gamma delta");

    // The good terms still apply; each bad one is named.
    Type(w, "type:5x5 bob rating>=eleven");
    EXPECT_TRUE(field.ShowsError());
    EXPECT_EQ(Shown(w), "alpha beta");
    EXPECT_EQ(field.toolTip().count('\n'), 1) << field.toolTip().toStdString();
    EXPECT_TRUE(field.toolTip().contains("type:5x5")) << field.toolTip().toStdString();
    EXPECT_TRUE(field.toolTip().contains("rating>=eleven")) << field.toolTip().toStdString();

    // Halfway through typing is no mistake.
    Type(w, "bob map:");
    EXPECT_FALSE(field.ShowsError());
    EXPECT_EQ(field.palette().color(QPalette::Base), normal);
    EXPECT_EQ(field.toolTip(), FilterField::DefaultHint());
    EXPECT_EQ(Shown(w), "alpha beta");
}

// The hint reaches only the mouse: the status bar says it too, for as long as the term is there.
TEST(FilterList, TheStatusBarSaysWhyATermIsIgnored) {
    MainWindow w;
    AddGames(w);
    Type(w, "bob type:5x5");
    // The status line names the term, says what a valid value looks like and marks the term as
    // ignored.
    EXPECT_EQ(w.Status(), "type:5x5: Game type is 1x1, 2x2, 3x3 or 4x4 (ignored)");
    Type(w, "race:x bob date>=2024/13/01");
    // Several bad terms are joined with "; " in the order they were typed, and the good term
    // between them is not mentioned.
    EXPECT_EQ(w.Status(),
              "race:x: Race is z, t, p or random (ignored); date>=2024/13/01: Date is like 2024, "
              "2024-05, 2024-05-17 or 17/05/24 (ignored)");
    Type(w, "bob");
    // Once the query has no bad term, the message is cleared.
    EXPECT_EQ(w.Status(), "");

    // A command's report is not taken away by a query that is fine.
    Type(w, "foo:x");
    w.form->ShowStatus("Exported 1 entry");
    Type(w, "temple");
    EXPECT_EQ(w.Status(), "Exported 1 entry");
}

// Reports go after a while; the count stays while the filter is on. A screen reader reads the
// count shown, and nothing once it is hidden.
TEST(FilterList, ReportsExpireTheCountStaysAndIsReadAsShown) {
    // The window is opened only after statusLifetime is cut to 100 ms, so the report expires well
    // within the five-second wait below.
    MainWindow w{MainWindow::Later{}};
    w.services.statusLifetime = std::chrono::milliseconds(100);
    w.Open();
    AddGames(w);
    QLabel& count = *w.form->FilterCount;
    QAccessibleInterface* countReader = QAccessible::queryAccessibleInterface(&count);
    QAccessibleInterface* statusReader = QAccessible::queryAccessibleInterface(w.form->statusBar());
    ASSERT_NE(countReader, nullptr);
    ASSERT_NE(statusReader, nullptr);

    Type(w, "temple");
    w.form->ShowStatus("Exported 1 entry");
    // While the report shows, the screen reader reads the status bar as its text.
    EXPECT_EQ(statusReader->text(QAccessible::Name), w.Status());
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.Status().isEmpty(); }, 5'000));
    EXPECT_EQ(statusReader->text(QAccessible::Name), "");
    // The count outlives the report: it stays visible and is read as "1 of 4 replays".
    EXPECT_TRUE(count.isVisible());
    EXPECT_EQ(countReader->text(QAccessible::Name), "1 of 4 replays");
    EXPECT_FALSE(countReader->state().invisible);

    Type(w, "bob");
    EXPECT_EQ(countReader->text(QAccessible::Name), "2 of 4 replays");
    Type(w, "");
    // With an empty filter the count is hidden, reported as invisible and read as nothing.
    EXPECT_TRUE(countReader->state().invisible);
    EXPECT_EQ(countReader->text(QAccessible::Name), "");
    Type(w, "map:python");
    EXPECT_EQ(countReader->text(QAccessible::Name), "1 of 4 replays");
}

TEST(FilterList, UpdatesOncePauseAfterTypingAndCountsInTheStatusBar) {
    MainWindow w;
    AddGames(w);
    FilterField& field = *w.form->FilterBox;
    // The count label starts hidden, since no filter is on yet.
    EXPECT_EQ(field.placeholderText(), "Filter: player, map, comment...");
    EXPECT_FALSE(w.form->FilterCount->isVisible());

    field.setFocus();
    QTest::keyClicks(&field, "temple");
    // Typing without ApplyNow leaves the field waiting for the pause, so the rows have not changed
    // yet.
    EXPECT_TRUE(field.Waiting());
    EXPECT_EQ(Shown(w), "alpha beta gamma delta");  // not yet: typing goes on
    // Waiting three times the settle delay lets the pause pass and the filter apply.
    QTest::qWait(FilterField::kSettleMs * 3);
    EXPECT_FALSE(field.Waiting());
    EXPECT_EQ(Shown(w), "alpha");
    EXPECT_TRUE(w.form->FilterCount->isVisible());
    EXPECT_EQ(w.form->FilterCount->text(), "1 of 4 replays");

    Type(w, "");
    EXPECT_EQ(Shown(w), "alpha beta gamma delta");
    // An empty filter hides the count again.
    EXPECT_FALSE(w.form->FilterCount->isVisible());
}

// The rows a keystroke shows are laid out with the keystroke, so that the list's next paint is
// its only one: a paint that had to lay them out first would ask for another of the whole list.
TEST(FilterList, AKeystrokeIsPaintedOnce) {
    MainWindow w;
    AddGames(w);
    QCoreApplication::processEvents();
    int paints = 0;
    // painted is emitted by the list view each time it paints.
    QObject::connect(w.form->ReplayList, &ReplayListView::painted, [&paints] { ++paints; });
    for (const char* text : {"temple", "", "map:python", "-gg"}) {
        SCOPED_TRACE(text);
        w.form->FilterChanged(QString::fromUtf8(text));
        // What the keystroke posted, but no timer: a paint may come before them.
        QCoreApplication::sendPostedEvents();
        // Paints caused by the keystroke's posted events are not counted. One repaint of the
        // viewport is forced, and 50 ms is allowed for any further paint it would request.
        paints = 0;
        w.form->ReplayList->viewport()->repaint();
        QTest::qWait(50);
        EXPECT_EQ(paints, 1);
    }
}

TEST(FilterList, CountsWithThousandsSeparated) {
    MainWindow w;
    // Odd values of i get "odd", so 617 of the 1234 entries match map:odd, and both numbers are
    // shown with a thousands separator.
    for (int i = 0; i < 1234; ++i) w.catalogue().AppendEntry().Map = i % 2 ? "odd" : "even";
    w.catalogue().NotifyAllChanged();
    Type(w, "map:odd");
    EXPECT_EQ(w.form->FilterCount->text(), "617 of 1,234 replays");
}

TEST(FilterList, KeysFocusTheFieldAndEscClearsItAndReturnsToTheList) {
    MainWindow w;
    AddGames(w);
    QApplication::setActiveWindow(w.form.get());
    w.form->ReplayList->setFocus();
    // Ctrl+K in the list moves the focus to the filter field.
    QTest::keyClick(w.form->ReplayList, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(w.form->FilterBox->hasFocus());

    w.form->ReplayList->setFocus();
    QTest::keyClick(w.form->ReplayList, Qt::Key_Slash);
    ASSERT_TRUE(w.form->FilterBox->hasFocus());
    EXPECT_EQ(w.form->FilterBox->text(), "");  // the key only moves the focus
    QTest::keyClicks(w.form->FilterBox, "file:/r/");  // in the field "/" is a character
    w.form->FilterBox->ApplyNow();
    // file:/r/ matches the three entries in /r/ but not delta, which is in /maps/temple/.
    EXPECT_EQ(Shown(w), "alpha beta gamma");

    // Escape empties the field, which shows every row again and returns the focus to the list.
    QTest::keyClick(w.form->FilterBox, Qt::Key_Escape);
    EXPECT_EQ(w.form->FilterBox->text(), "");
    EXPECT_EQ(Shown(w), "alpha beta gamma delta");
    EXPECT_TRUE(w.form->ReplayList->hasFocus());
}

TEST(FilterList, FieldSitsAtTheRightEndOfTheToolbar) {
    MainWindow w;
    const QList<QAction*> actions = w.form->ToolBar->actions();
    ASSERT_FALSE(actions.isEmpty());
    // The field is the widget of the toolbar's last action.
    EXPECT_EQ(w.form->ToolBar->widgetForAction(actions.back()), w.form->FilterBox);
    const QRect field = w.form->FilterBox->geometry();
    // The field starts to the right of the Close button, and its right edge is within 12 pixels of
    // the toolbar's end.
    EXPECT_GT(field.left(), w.form->CloseBtn->geometry().right());
    EXPECT_GE(field.right() + 12, w.form->ToolBar->width());
}

TEST(FilterList, SortingByHeaderKeepsTheFilterAndTheSelection) {
    MainWindow w;
    AddGames(w);
    Type(w, "bw");
    w.Select({0, 2});  // alpha and delta
    w.form->ReplayListHeaderClick(kColRating);  // ascending
    // Shown rows ordered by rating ascending: delta 5, alpha 7, gamma 9.
    EXPECT_EQ(Shown(w), "delta alpha gamma");
    w.form->ReplayListHeaderClick(kColRating);  // descending
    EXPECT_EQ(Shown(w), "gamma alpha delta");
    // The catalogue is sorted as a whole, hidden rows included.
    EXPECT_EQ(w.catalogue().Entry(1).FileName, "/r/alpha.rep");
    EXPECT_EQ(w.catalogue().Entry(3).FileName, "/r/beta.rep");
    // The selection follows its entries: after the descending sort, alpha and delta are catalogue
    // rows 1 and 2.
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{1, 2}));
    Type(w, "");
    // Clearing the filter shows beta last, at rating 3.
    EXPECT_EQ(Shown(w), "gamma alpha delta beta");
}

TEST(FilterList, SelectionCommandsActOnlyOnShownSelectedRows) {
    MainWindow w;
    AddGames(w);
    w.Select({1});  // beta, about to be hidden
    Type(w, "bw");
    // Hiding beta also drops it from the selection.
    EXPECT_TRUE(w.Selected().empty());
    SelectAll(w);
    // View rows 0..2 are catalogue rows 0, 2 and 3.
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0, 2, 3}));
    Type(w, "temple");
    // Narrowing to temple deselects the rows it hides, leaving only alpha, catalogue row 0.
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0}));

    Type(w, "bw");
    SelectAll(w);
    // The prompter answers Yes to the delete question; only the three shown entries are deleted,
    // so beta alone remains.
    w.prompter.answers.push_back(QMessageBox::Yes);
    w.form->DeleteBtnClick();
    Type(w, "");
    EXPECT_EQ(Shown(w), "beta");
}

TEST(FilterList, ExportWritesOnlyTheShownSelectedEntries) {
    MainWindow w;
    AddGames(w);
    // All four rows are selected before the filter narrows to zvt, so only alpha and delta are
    // both shown and selected, and only they are written.
    SelectAll(w);
    Type(w, "zvt");
    const QString file = QString::fromStdString((w.folder.path() / "out.rif").string());
    w.prompter.files.push_back(file);
    w.form->ExportBtnClick();
    EXPECT_EQ(w.Status(), "Exported 2 entries to " + file);
    const std::string text = test::ReadFile(file.toStdString());
    EXPECT_NE(text.find("alpha.rep"), std::string::npos);
    EXPECT_NE(text.find("delta.rep"), std::string::npos);
    EXPECT_EQ(text.find("beta.rep"), std::string::npos);
}

TEST(FilterList, FindNextWalksOnlyTheShownRows) {
    MainWindow w;
    AddGames(w);
    TReplaySearchRec rec;
    SetSearchDefaults(rec);
    rec.UsePlayer = true;
    rec.PlayerName = "b";  // Bob, bobby
    w.form->searchRec() = rec;
    // With sc, only beta is shown. The first Find next selects it as catalogue row 1. The second
    // finds no further shown row, selects nothing and shows one message.
    Type(w, "sc");
    w.form->FindNextBtnClick();
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{1}));
    w.form->FindNextBtnClick();
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(w.prompter.messages.size(), 1u);

    Type(w, "");
    w.form->FindNextBtnClick();
    // With every row shown again, the next Find next selects alpha at row 0.
    EXPECT_EQ(w.Selected(), (std::vector<std::size_t>{0}));
}

TEST(FilterList, AddingAnEntryTheFilterHidesSaysSo) {
    MainWindow w;
    AddGames(w);
    const auto replay = [&w](const char* name) {
        const std::string path = (w.folder.path() / name).string();
        // The dropped files are not real replays, yet each is still added as an entry.
        std::ofstream(path) << "not really a replay";
        return path;
    };
    Type(w, "temple");
    w.form->FileDropFMDragDrop({replay("new.rep")});
    EXPECT_EQ(w.catalogue().size(), 5u);
    EXPECT_EQ(Shown(w), "alpha");
    // The dropped entry is hidden by temple, the status says so, and the count's total rises to 5.
    EXPECT_EQ(w.Status(), "The new entry is hidden by the filter");
    EXPECT_EQ(w.form->FilterCount->text(), "1 of 5 replays");

    w.form->FileDropFMDragDrop({replay("temple1.rep"), replay("other.rep")});
    EXPECT_EQ(Shown(w), "alpha temple1");
    // Of temple1 and other, only temple1 matches temple, so one of the two is reported hidden.
    EXPECT_EQ(w.Status(), "1 of the 2 new entries are hidden by the filter");

    w.form->ShowStatus({});
    Type(w, "");
    w.form->FileDropFMDragDrop({replay("shown.rep")});
    // With no filter nothing is hidden, so no status message appears.
    EXPECT_EQ(w.Status(), "");
}

TEST(FilterList, TheFilterIsNotSaved) {
    MainWindow w;
    AddGames(w);
    Type(w, "temple");
    // Closing writes the catalogue to Replays.dat in the test folder.
    ASSERT_TRUE(w.form->FormCloseQuery());
    const std::string text = test::ReadFile(w.folder.path() / "Replays.dat");
    EXPECT_NE(text.find("beta.rep"), std::string::npos);  // hidden rows are kept
    // Neither the query nor the word Filter appears in the saved file.
    EXPECT_EQ(text.find("temple\r"), std::string::npos);
    EXPECT_EQ(text.find("Filter"), std::string::npos);
}

TEST(FilterList, ReadsTextsThroughTheDecoderItIsGiven) {
    MainWindow w;
    w.catalogue().AppendEntry().Map = "\xB1\xE8";  // "김" in the Korean legacy code page
    w.catalogue().NotifyAllChanged();
    Type(w, "김");
    // With no decoder for that code page, the stored bytes do not read as the typed letter, so no
    // row shows.
    EXPECT_EQ(Shown(w), "");
    // Setting a decoder matches the rows again at once: ShownCount becomes 1 without typing
    // anything new.
    w.form->Filter->SetTextDecoder([](std::string_view bytes) {
        // Any other bytes fall back to DecodeUtf8OrWindows1252.
        return bytes == "\xB1\xE8" ? std::string("김") : DecodeUtf8OrWindows1252(bytes);
    });
    EXPECT_EQ(w.form->Filter->ShownCount(), 1u);
}

}  // namespace
}  // namespace tallowin
