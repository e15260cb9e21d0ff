#include <gtest/gtest.h>
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "editing/RenameFilesForm.h"
#include "editing/WatchCommands.h"
#include "starcraft/StarcraftSettingsForm.h"
#include "starcraft/WatchFoldersBox.h"
#include "support/FailingWriter.h"
#include "support/Files.h"
#include "support/MainWindow.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TestReplays.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Notifications arrive within milliseconds; the generous limit is for a loaded machine.
constexpr int kTimeoutMs = 10000;

template <typename Predicate>
bool WaitFor(Predicate&& predicate) {
    return QTest::qWaitFor(std::forward<Predicate>(predicate), kTimeoutMs);
}

// The copies of kept games are named in local time; the tests name them in UTC.
class UtcZone {
public:
    UtcZone() { tzset(); }

private:
    struct Reread {
        ~Reread() { tzset(); }
    } reread_;  // last to go: after the zone is put back
    test::ScopedEnv zone_{"TZ", "UTC"};
};

// A main window over a catalogue file of the test's making, watching the folder "Replays".
struct WatchWindow : test::MainWindow {
    WatchWindow() : MainWindow(Later{}) {}

    fs::path Replays() const { return folder.path() / "Replays"; }
    std::string CatalogueFile() const { return CataloguePath().string(); }

    // `settings`: lines of the settings section; `entries`: files already in the catalogue.
    void Open(const std::string& settings, const std::vector<std::string>& entries = {},
              std::size_t watchLimit = 0) {
        std::string text = "[\xA9Settings\xA9]\r\n" + settings;
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += "[" + std::to_string(i) + "]\r\nFileName=" + entries[i] + "\r\n";
        WriteFile(CatalogueFile(), text);
        // Saved an hour ago: what the test writes now came while the program was closed.
        fs::last_write_time(CatalogueFile(),
                            fs::last_write_time(CatalogueFile()) - std::chrono::hours(1));
        OpenAsIs(watchLimit);
    }
    void OpenAsIs(std::size_t watchLimit = 0) {
        const std::string sc = (folder.path() / "sc").string() + "/";
        services.locateStarCraft = [sc] { return platform::StarCraftInstall{sc, ""}; };
        services.watchLimit = watchLimit;
        MainWindow::Open();
    }
    static std::string WatchLines(const fs::path& watched) {
        return "WatchFolders=1\r\nWatchFolder1=" + watched.string() + "\r\n";
    }

    bool Holds(const fs::path& file) {
        const auto names = FileNames();
        return std::find(names.begin(), names.end(), file.string()) != names.end();
    }
    int Reported(const QString& part) const {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                              [&](const QString& r) { return r.contains(part); }));
    }
};

TEST(WatchFolders, ANewReplayJoinsTheCatalogueWithItsFactsAndTheListStaysPut) {
    WatchWindow w;
    std::vector<std::string> entries;
    for (int i = 0; i < 60; ++i) entries.push_back("/old/" + std::to_string(i) + ".rep");
    fs::create_directories(w.Replays());
    w.Open("ReadReplayFacts=1\r\n" + WatchWindow::WatchLines(w.Replays()), entries);
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QCoreApplication::processEvents();

    auto* list = w.form->ReplayList;
    list->selectionModel()->select(list->model()->index(3, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->verticalScrollBar()->setValue(5);
    const int scrolled = list->verticalScrollBar()->value();
    ASSERT_EQ(scrolled, 5);  // the list is long enough to scroll

    const std::string game = test::GameBytes(1797197405);
    WriteFile(w.Replays() / "new game.rep", game);
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 61; }));
    const TReplayEntry& added = w.catalogue().Entry(60);
    EXPECT_EQ(added.FileName, (w.Replays() / "new game.rep").string());
    EXPECT_EQ(added.FileSize, static_cast<std::int32_t>(game.size()));
    EXPECT_EQ(added.Map, "Fighting Spirit");
    EXPECT_EQ(w.Status(), "Added 1 new replay: new game.rep");
    QCoreApplication::processEvents();
    EXPECT_EQ(w.form->SelectedRows(), std::vector<std::size_t>{3});
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

    // The same path comes again (deleted and written anew): it stays one row. The next new
    // file shows that the folder's news have been taken in.
    fs::remove(w.Replays() / "new game.rep");
    WriteFile(w.Replays() / "new game.rep", game);
    WriteFile(w.Replays() / "Sub" / "later.rep", game);
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 62; }));
    EXPECT_EQ(w.catalogue().Entry(61).FileName, (w.Replays() / "Sub" / "later.rep").string());
    EXPECT_EQ(w.Status(), "Added 1 new replay: later.rep");
}

// "Rename and sort files" moves catalogued replays within a watched folder: the watch sees files
// arrive at new paths, and they are the same games, not new ones; while the dialog is still open
// (the event loop runs) and after it. A game that really is new still comes in.
TEST(WatchFolders, ReplaysMovedByARenameBatchAreNotTakenForNewGames) {
    WatchWindow w;
    const std::string game = test::GameBytes(1797197405);
    const std::vector<std::string> names = {(w.Replays() / "a.rep").string(),
                                            (w.Replays() / "b.rep").string()};
    for (const std::string& name : names) WriteFile(name, game);
    w.Open(WatchWindow::WatchLines(w.Replays()), names);
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);  // the watch is set up on the first turn of the event loop

    const std::vector<std::string> moved = {(w.Replays() / "sorted" / "a.rep").string(),
                                            (w.Replays() / "sorted" / "b.rep").string()};
    w.prompter.dialogs.push_back([&](QDialog& dialog) {
        auto& form = dynamic_cast<RenameFilesForm&>(dialog);
        form.TemplateBox->setEditText(QStringLiteral("sorted/{original}"));
        form.ApplyBtn->click();
        EXPECT_TRUE(fs::exists(moved[1]));
        QTest::qWait(800);  // well past the time a file must rest
        EXPECT_EQ(w.FileNames(), moved);
        return QDialog::Rejected;
    });
    w.form->RenameFilesAction->trigger();
    ASSERT_TRUE(w.prompter.dialogs.empty());

    WriteFile(w.Replays() / "sorted" / "later.rep", game);
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 3; }));
    QTest::qWait(300);
    EXPECT_EQ(w.FileNames(),
              (std::vector<std::string>{moved[0], moved[1],
                                        (w.Replays() / "sorted" / "later.rep").string()}));
}

// A rename batch moves a catalogued replay within the watched folder while a run of additions
// is under way (files queued, not all added): at its new path it is the same game, not a new one.
TEST(WatchSession, AReplayMovedWhileARunOfAdditionsIsUnderWayIsNotTakenForANewGame) {
    test::TempFolder dir;
    const fs::path watched = dir.path() / "Replays";
    const fs::path before = watched / "x.rep";
    const fs::path after = watched / "sorted" / "x.rep";
    const std::string game = test::GameBytes(1797197405);
    WriteFile(before, game);
    Catalogue catalogue;
    catalogue.AppendEntry().FileName = before.string();

    WatchSettings settings;
    settings.Watch = true;
    settings.Folders = {watched.string()};
    bool moved = false;
    QElapsedTimer sinceMoved;
    WatchSession::Context context{catalogue,
                                  [&] {
                                      // Asked as each slice of a run begins: files are queued.
                                      if (!moved) {
                                          moved = true;
                                          fs::create_directories(after.parent_path());
                                          fs::rename(before, after);
                                          catalogue.Entry(0).FileName = after.string();
                                          catalogue.NotifyChanged(0);
                                          sinceMoved.start();
                                      }
                                      // A slice that spends its time adds nothing: the run stays
                                      // under way until the watch has long seen the moved file.
                                      if (sinceMoved.elapsed() < 1000) QThread::msleep(30);
                                      return false;
                                  },
                                  [](const QString&) {}, platform::SystemFileWriter()};
    context.quietMs = 50;
    WatchSession session(settings, std::move(context));
    session.Start();
    QTest::qWait(50);  // the watch is set up on the first turn of the event loop
    WriteFile(watched / "new 1.rep", game);
    WriteFile(watched / "new 2.rep", game);
    ASSERT_TRUE(WaitFor([&] {
        return moved && sinceMoved.elapsed() > 1000 && session.QueuedCount() == 0 &&
               catalogue.size() >= 3;
    }));
    QTest::qWait(300);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < catalogue.size(); ++i) names.push_back(catalogue.Entry(i).FileName);
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{after.string(), (watched / "new 1.rep").string(),
                                               (watched / "new 2.rep").string()}));
}

TEST(WatchFolders, AReplayWrittenInStepsIsAddedOnlyWhenComplete) {
    WatchWindow w;
    fs::create_directories(w.Replays());
    w.Open("ReadReplayFacts=1\r\n" + WatchWindow::WatchLines(w.Replays()));
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);  // the watch is set up on the first turn of the event loop

    const std::string game = test::GameBytes(1797197405);
    const fs::path path = w.Replays() / "slow.rep";
    // Eight pieces: the writing lasts about twice as long as a file must rest.
    const std::size_t step = game.size() / 8 + 1;
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t at = 0; at < game.size(); at += step) {
            out.write(game.data() + at, static_cast<std::streamsize>(std::min(step, game.size() - at)));
            out.flush();
            // The writer pauses between pieces, well within the time a file must rest.
            QTest::qWait(60);
            EXPECT_EQ(w.catalogue().size(), 0u) << "added after " << at + step << " bytes";
        }
    }
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 1; }));
    EXPECT_EQ(w.catalogue().Entry(0).FileSize, static_cast<std::int32_t>(game.size()));
    EXPECT_EQ(w.catalogue().Entry(0).Map, "Fighting Spirit");  // the whole file was read
}

TEST(WatchFolders, FilesWrittenWhileClosedAreAddedAtStartInBulkAddOrder) {
    WatchWindow w;
    const fs::path r = w.Replays();
    for (const char* name : {"b.rep", "A.REP", "Sub/s.rep", "known.rep", "a/z.rep", "notes.txt"})
        WriteFile(r / name, "not a replay");
    // Older than the catalogue's last save: the user took it out of the list, and it stays out.
    WriteFile(r / "removed.rep", "not a replay");
    fs::last_write_time(r / "removed.rep", fs::file_time_type::clock::now() - std::chrono::hours(2));
    w.Open("ReadReplayFacts=1\r\n" + WatchWindow::WatchLines(r), {(r / "known.rep").string()});
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 5; }));
    EXPECT_EQ(w.FileNames(),
              (std::vector<std::string>{(r / "known.rep").string(), (r / "A.REP").string(),
                                        (r / "b.rep").string(), (r / "a/z.rep").string(),
                                        (r / "Sub/s.rep").string()}));
    // Not replays at all: added without facts, as a bulk add does.
    EXPECT_EQ(w.catalogue().Entry(1).Map, "");
    EXPECT_EQ(w.Status(), "Added 4 new replays: A.REP, b.rep, z.rep and 1 more (the game facts "
                          "of 4 could not be read)");
}

TEST(WatchFolders, AFolderThatGoesIsReportedOnceAndWatchedAgainWhenItIsBack) {
    WatchWindow w;
    const fs::path r = w.Replays();
    fs::create_directories(r);
    w.Open(WatchWindow::WatchLines(r));
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);

    fs::remove_all(r);
    ASSERT_TRUE(WaitFor([&] { return w.Reported("is gone") == 1; }));
    // Replaced by a file, then by a folder again: the fault was said once.
    WriteFile(r, "a file now");
    WriteFile(w.folder.path() / "elsewhere.rep", "x");
    QTest::qWait(300);
    fs::remove(r);
    fs::create_directories(r);
    WriteFile(r / "back.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(r / "back.rep"); }));
    EXPECT_EQ(w.Reported("is gone"), 1);
    EXPECT_EQ(w.Reported("is now a file"), 0);
    EXPECT_EQ(w.Reported("Watching " + QString::fromStdString(r.string()) + " again"), 1);
    EXPECT_FALSE(w.Holds(w.folder.path() / "elsewhere.rep"));

    // Unreadable for a while (not testable as root, whom nothing stops).
    if (::geteuid() == 0) return;
    fs::permissions(r, fs::perms::none);
    ASSERT_TRUE(WaitFor([&] { return w.Reported("cannot be read") == 1; }));
    fs::permissions(r, fs::perms::owner_all);
    ASSERT_TRUE(WaitFor([&] { return w.Reported(" again") == 2; }));
    WriteFile(r / "readable.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(r / "readable.rep"); }));
}

TEST(WatchFolders, TooManyFoldersAreReportedWithTheLimit) {
    WatchWindow w;
    const fs::path r = w.Replays();
    for (const char* name : {"a/1.rep", "b/2.rep", "c/3.rep"}) WriteFile(r / name, "x");
    w.Open(WatchWindow::WatchLines(r), {}, 2);
    ASSERT_TRUE(WaitFor([&] { return w.Reported("Too many folders") == 1; }));
    EXPECT_EQ(w.Reported("the system allows 2 watches and the watched folders need 4"), 1);
    // What the folders held is still added.
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 3; }));
}

// The window closes, one way or another, a moment after a replay was written.
enum class Closing { CloseBox, SessionEndWithoutQuestions };

TEST(WatchFolders, ReplaysThatArriveAsTheWindowClosesAreInTheSave) {
    const struct {
        int files;
        int closeAfterMs;  // after the last file was written; notifications may not be in yet
        Closing closing;
    } cases[] = {
        {1, 0, Closing::CloseBox},
        {1, 30, Closing::CloseBox},
        {1, 60, Closing::SessionEndWithoutQuestions},
        // Found complete, some still queued: the facts of each take a moment to read.
        {40, 280, Closing::CloseBox},
        {40, 280, Closing::SessionEndWithoutQuestions},
    };
    const std::string game = test::GameBytes(1797197405);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, closed after " << c.closeAfterMs
                                        << " ms, " << static_cast<int>(c.closing));
        WatchWindow w;
        fs::create_directories(w.Replays() / "Sub");
        w.Open("ReadReplayFacts=1\r\n" + WatchWindow::WatchLines(w.Replays()));
        ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
        QTest::qWait(50);

        std::vector<fs::path> written;
        for (int i = 0; i < c.files; ++i) {
            const std::string name = "game " + std::to_string(i) + ".rep";
            written.push_back(i % 2 ? w.Replays() / "Sub" / name : w.Replays() / name);
            WriteFile(written.back(), game);
        }
        // A loaded machine may stretch the wait; that only gives the files more time to settle,
        // so it is not checked (a timed assertion here failed under load, not in the program).
        if (c.closeAfterMs > 0) QTest::qWait(c.closeAfterMs);
        if (c.closing == Closing::CloseBox) {
            ASSERT_TRUE(w.form->close());
        } else {
            ASSERT_TRUE(w.form->SaveForSessionEnd(false));
        }
        const std::string saved = w.CatalogueText();
        for (const fs::path& file : written)
            EXPECT_NE(saved.find("FileName=" + file.string() + "\r\n"), std::string::npos) << file;
        EXPECT_EQ(w.catalogue().size(), written.size());
        EXPECT_TRUE(w.prompter.messages.empty());
    }
}

TEST(WatchFolders, WatchingGoesOnWhenTheWindowStaysOpen) {
    WatchWindow w;
    test::FailingWriter full;  // every save fails: the close is refused
    w.services.fileWriter = &full;
    w.services.gameLauncher = &w.launcher;
    fs::create_directories(w.Replays());
    w.Open(WatchWindow::WatchLines(w.Replays()));
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);
    WriteFile(w.Replays() / "before.rep", "x");
    w.prompter.answers.push_back(QMessageBox::Cancel);  // keep the window open
    EXPECT_FALSE(w.form->close());
    EXPECT_TRUE(w.Holds(w.Replays() / "before.rep"));
    ASSERT_NE(w.form->Watching(), nullptr);

    WriteFile(w.Replays() / "after.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(w.Replays() / "after.rep"); }));
    EXPECT_EQ(w.catalogue().size(), 2u);

    // Run Starcraft saves as closing does; the game does not start, the window stays.
    full.budget = test::FailingWriter::kUnlimited;
    const fs::path sc = w.folder.path() / "sc";
    WriteFile(sc / "Starcraft.exe", test::WindowsProgramBytes());
    w.launcher.starts = false;
    WriteFile(w.Replays() / "before the game.rep", "x");
    w.form->SCBtnClick();
    EXPECT_EQ(w.launcher.games.size(), 1u);
    EXPECT_TRUE(w.Holds(w.Replays() / "before the game.rep"));
    ASSERT_NE(w.form->Watching(), nullptr);
    WriteFile(w.Replays() / "after the game.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(w.Replays() / "after the game.rep"); }));

    // Logging off in a session that goes on: saved, and watched again.
    EXPECT_TRUE(w.form->SaveForSessionEnd(false));
    ASSERT_NE(w.form->Watching(), nullptr);
    WriteFile(w.Replays() / "later.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(w.Replays() / "later.rep"); }));
    EXPECT_EQ(w.catalogue().size(), 5u);
}

// Stands for anything that fails while a watched replay is added: the first addition throws.
class FailingOnce final : public CatalogueListener {
public:
    void RowsAboutToBeInserted(std::size_t, std::size_t) override {}
    void RowsInserted() override {
        if (std::exchange(armed_, false)) throw std::runtime_error("The rows could not be shown");
    }
    void RowsAboutToBeRemoved(std::size_t, std::size_t) override {}
    void RowsRemoved() override {}
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>&) override {}
    void AboutToReset() override {}
    void Reset() override {}
    void EntryChanged(std::optional<std::size_t>) override {}

private:
    bool armed_ = true;
};

TEST(WatchFolders, AnErrorWhileAddingEndsInTheErrorBoxAndWatchingGoesOn) {
    FailingOnce failing;
    WatchWindow w;
    fs::create_directories(w.Replays());
    w.Open(WatchWindow::WatchLines(w.Replays()));
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);
    w.catalogue().AddListener(&failing);

    WriteFile(w.Replays() / "first.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return !w.prompter.messages.empty(); }));
    EXPECT_EQ(w.prompter.messages[0].text, "The rows could not be shown.");
    EXPECT_EQ(w.prompter.messages[0].icon, Prompter::Icon::Error);

    WriteFile(w.Replays() / "second.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(w.Replays() / "second.rep"); }));
    EXPECT_EQ(w.prompter.messages.size(), 1u);
    w.catalogue().RemoveListener(&failing);
}

TEST(KeepEveryGame, EachGameInLastReplayIsKeptAsACopyNamedByItsFacts) {
    const UtcZone utc;
    WatchWindow w;
    const fs::path r = w.Replays();
    fs::create_directories(r);
    w.Open("ReadReplayFacts=1\r\n" + WatchWindow::WatchLines(r) + "KeepEveryGame=1\r\n");
    ASSERT_TRUE(WaitFor([&] { return w.form->Watching() != nullptr; }));
    QTest::qWait(50);

    // Three games; the third started in the same minute as the first.
    const std::string games[] = {test::GameBytes(1797197405), test::GameBytes(1797199800, "Python"),
                                 test::GameBytes(1797197440)};
    const std::string names[] = {"2026-12-13 2130 TvZ Fighting Spirit.rep",
                                 "2026-12-13 2210 TvZ Python.rep",
                                 "2026-12-13 2130 TvZ Fighting Spirit (2).rep"};
    for (std::size_t i = 0; i < 3; ++i) {
        WriteFile(r / "LastReplay.rep", games[i]);  // overwritten in place, as StarCraft does
        ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == i + 1; })) << i;
        EXPECT_EQ(w.catalogue().Entry(i).FileName, (r / names[i]).string());
        EXPECT_EQ(ReadFile(r / names[i]), games[i]);
    }
    EXPECT_EQ(w.Status(), QString("Added 1 new replay: ") + names[2].c_str());

    // The first game again: it has its copy already. A new file marks when that was decided.
    WriteFile(r / "LastReplay.rep", games[0]);
    QTest::qWait(400);
    WriteFile(r / "marker.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(r / "marker.rep"); }));
    std::vector<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(r)) inFolder.push_back(entry.path().filename());
    std::sort(inFolder.begin(), inFolder.end());
    EXPECT_EQ(inFolder, (std::vector<std::string>{names[2], names[0], names[1], "LastReplay.rep",
                                                  "marker.rep"}));
    EXPECT_FALSE(w.Holds(r / "LastReplay.rep"));
    EXPECT_EQ(w.catalogue().size(), 4u);

    // A game written elsewhere and renamed over LastReplay.rep is kept as well.
    WriteFile(r / "incoming.tmp", test::GameBytes(1797202800));
    fs::rename(r / "incoming.tmp", r / "LastReplay.rep");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(r / "2026-12-13 2300 TvZ Fighting Spirit.rep"); }));
}

TEST(KeepEveryGame, AGamePlayedWhileClosedIsKeptAtStart) {
    const UtcZone utc;
    WatchWindow w;
    const fs::path r = w.Replays();
    WriteFile(r / "LastReplay.rep", test::GameBytes(1797199800, "Python"));
    w.Open(WatchWindow::WatchLines(r) + "KeepEveryGame=1\r\n");
    ASSERT_TRUE(WaitFor([&] { return w.catalogue().size() == 1; }));
    EXPECT_EQ(w.catalogue().Entry(0).FileName, (r / "2026-12-13 2210 TvZ Python.rep").string());
}

// The settings dialog, through the main window.

void AnswerSettings(WatchWindow& w, std::function<void(TStarcraftSettingsForm&)> change) {
    w.prompter.dialogs.push_back([change = std::move(change)](QDialog& dialog) {
        auto& form = dynamic_cast<TStarcraftSettingsForm&>(dialog);
        change(form);
        form.OKBtn->click();
        return form.result();
    });
    w.form->SettingsBtnClick();
}

TEST(WatchSettingsDialog, OffersTheStarcraftReplayFolderAndStoresNothingUntilTurnedOn) {
    WatchWindow w;
    const fs::path offered = w.folder.path() / "sc" / "maps" / "Replays";
    fs::create_directories(offered);
    w.Open("StartColor=16758832\r\nEndColor=5\r\n");
    EXPECT_EQ(w.form->Watching(), nullptr);
    const std::string before = ReadFile(w.CatalogueFile());

    bool checked = true;
    bool keepEnabled = true;
    QStringList shown;
    AnswerSettings(w, [&](TStarcraftSettingsForm& form) {
        checked = form.WatchBox->WatchCheck->isChecked();
        keepEnabled = form.WatchBox->KeepGamesCheck->isEnabled();
        for (int i = 0; i < form.WatchBox->FolderList->count(); ++i)
            shown << form.WatchBox->FolderList->item(i)->text();
    });
    EXPECT_FALSE(checked);
    EXPECT_FALSE(keepEnabled);
    EXPECT_EQ(shown, QStringList{QString::fromStdString(offered.string())});
    EXPECT_EQ(ReadFile(w.CatalogueFile()), before);
    EXPECT_EQ(w.form->Watching(), nullptr);

    // Turned on with a folder of the user's own: both are watched at once.
    const fs::path own = w.folder.path() / "mine";
    fs::create_directories(own);
    WriteFile(offered / "LastReplay.rep", "x");
    w.prompter.files.push_back(QString::fromStdString(own.string()));
    AnswerSettings(w, [&](TStarcraftSettingsForm& form) {
        form.WatchBox->WatchCheck->setChecked(true);
        form.WatchBox->AddFolderBtnClick();
        keepEnabled = form.WatchBox->KeepGamesCheck->isEnabled();
    });
    EXPECT_TRUE(keepEnabled);  // the offered folder holds LastReplay.rep
    EXPECT_EQ(w.form->settings().Watch,
              (WatchSettings{true, {offered.string(), own.string()}, false}));
    const std::string text = ReadFile(w.CatalogueFile());
    EXPECT_NE(text.find("EndColor=5\r\nWatchFolders=1\r\nWatchFolder1=" + offered.string() +
                        "\r\nWatchFolder2=" + own.string() + "\r\n"),
              std::string::npos)
        << text;
    ASSERT_NE(w.form->Watching(), nullptr);
    WriteFile(own / "fresh.rep", "x");
    ASSERT_TRUE(WaitFor([&] { return w.Holds(own / "fresh.rep"); }));
    // LastReplay.rep was in the offered folder before: it is a replay like any other while
    // games are not kept.
    EXPECT_TRUE(w.Holds(offered / "LastReplay.rep"));
}

}  // namespace
}  // namespace tallowin
