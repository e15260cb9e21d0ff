#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "editing/MoveJournal.h"
#include "editing/RenameBatch.h"
#include "editing/RenamePlan.h"

namespace tallowin {
namespace {

struct Crash : std::runtime_error {
    Crash() : std::runtime_error("the power went out") {}
};

// A disk in memory (files with their contents, folders), a journal file and the saved catalogue,
// with a power cut after a given number of steps (a journal line, a move or a save).
struct Machine {
    std::map<std::string, std::string> files;  // path -> contents
    std::set<std::string> folders = {"/r"};
    std::string journal;
    std::vector<std::string> saved;  // the file names of the catalogue's last save
    int stepsLeft = 1 << 30;

    void Step() {
        if (stepsLeft-- == 0) throw Crash();
    }
    static std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }
    // A catalogue from Windows names "/r/x.rep" "C:\\r\\x.rep".
    static std::string Local(const std::string& name) {
        if (!name.starts_with("C:\\")) return name;
        std::string local = name.substr(2);
        std::replace(local.begin(), local.end(), '\\', '/');
        return local;
    }

    BatchFiles Files(Catalogue& catalogue) {
        BatchFiles f;
        f.Move = [this](const std::string& from, const std::string& to,
                        std::vector<std::string>& made) -> std::string {
            Step();
            if (!files.count(from)) return "it is gone";
            if (files.count(to) || folders.count(to)) return "a file is there";
            std::vector<std::string> missing;
            for (std::string folder = Parent(to); !folders.count(folder); folder = Parent(folder))
                missing.push_back(folder);
            for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
                folders.insert(*it);
                made.push_back(*it);
            }
            files[to] = files[from];
            files.erase(from);
            return {};
        };
        f.Journal = [this](std::string_view line) {
            Step();
            journal += line;
        };
        f.Sync = [this] { Step(); };
        f.Save = [this, &catalogue] {
            Step();
            saved.clear();
            for (std::size_t row = 0; row < catalogue.size(); ++row)
                saved.push_back(catalogue.Entry(row).FileName);
        };
        f.Exists = [this](const std::string& path) {
            return files.count(path) > 0 || folders.count(path) > 0;
        };
        f.Local = Local;
        f.RemoveEmptyFolder = [this](const std::string& folder) {
            for (const auto& [path, contents] : files)
                if (path.starts_with(folder + "/")) return;
            for (const std::string& other : folders)
                if (other.starts_with(folder + "/")) return;
            folders.erase(folder);
        };
        return f;
    }
};

// Five replays, two entries naming c.rep, and a plan that sorts them into folders; with
// `windowsNames`, the second entry of c.rep and the entry of d.rep name them as the Windows
// program wrote them.
struct Collection {
    Machine machine;
    Catalogue catalogue;
    std::vector<RenameItem> plan;

    explicit Collection(bool windowsNames = false) {
        const std::vector<std::string> names = {"/r/a.rep", "/r/b.rep", "/r/c.rep", "/r/c.rep",
                                                "/r/d.rep"};
        std::vector<RenameRequest> requests;
        for (std::size_t row = 0; row < names.size(); ++row) {
            TReplayEntry& entry = catalogue.AppendEntry();
            entry.FileName =
                windowsNames && row >= 3 ? "C:\\r\\" + names[row].substr(3) : names[row];
            entry.Comments = "note " + std::to_string(row);
            machine.files[names[row]] = "game " + names[row];
            requests.push_back({row, names[row], "/r/2024/ZvT/" + names[row].substr(3)});
        }
        machine.saved = Names();
        RenameProbe probe;
        probe.Exists = [this](const std::string& p) { return machine.files.count(p) > 0; };
        probe.Movable = [](const std::string&) { return true; };
        probe.Identity = [](const std::string& p) { return p; };
        plan = PlanRenames(requests, probe);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (std::size_t row = 0; row < catalogue.size(); ++row)
            names.push_back(catalogue.Entry(row).FileName);
        return names;
    }
};

TEST(RenameBatch, FilesMoveEntriesFollowWithTheirNotesAndUndoPutsAllBack) {
    Collection c;
    const BatchOutcome done = ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue), 2);
    EXPECT_EQ(done.Moved, 4u) << "c.rep moves once for its two entries";
    EXPECT_TRUE(done.Failed.empty());
    const std::vector<std::string> moved = {"/r/2024/ZvT/a.rep", "/r/2024/ZvT/b.rep",
                                            "/r/2024/ZvT/c.rep", "/r/2024/ZvT/c.rep",
                                            "/r/2024/ZvT/d.rep"};
    EXPECT_EQ(c.Names(), moved);
    EXPECT_EQ(c.machine.saved, moved) << "saved at the end";
    EXPECT_EQ(c.catalogue.Entry(3).Comments, "note 3");
    EXPECT_EQ(c.machine.files.at("/r/2024/ZvT/c.rep"), "game /r/c.rep");

    const JournalReading reading = ReadJournal(c.machine.journal);
    ASSERT_EQ(reading.Batches.size(), 1u);
    EXPECT_TRUE(reading.Batches[0].Ended);
    EXPECT_EQ(reading.Batches[0].MadeFolders, (std::vector<std::string>{"/r/2024", "/r/2024/ZvT"}));

    const BatchOutcome undone =
        UndoRenames(c.catalogue, reading.Batches[0], 2, c.machine.Files(c.catalogue));
    EXPECT_EQ(undone.Moved, 4u);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"/r/a.rep", "/r/b.rep", "/r/c.rep", "/r/c.rep",
                                                   "/r/d.rep"}));
    EXPECT_EQ(c.machine.folders, std::set<std::string>{"/r"}) << "the folders it made are gone";
    EXPECT_TRUE(ReadJournal(c.machine.journal).Batches[0].Undone);
}

TEST(RenameBatch, AFileTakenAwayMeanwhileIsReportedAndTheRestMoves) {
    Collection c;
    c.machine.files.erase("/r/b.rep");               // deleted by another program
    c.machine.files["/r/2024/ZvT/d.rep"] = "other";  // an unrelated file appeared
    c.machine.folders.insert({"/r/2024", "/r/2024/ZvT"});
    const BatchOutcome done = ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue));
    EXPECT_EQ(done.Moved, 2u);
    ASSERT_EQ(done.Failed.size(), 2u);
    EXPECT_EQ(done.Failed[0].first, "/r/b.rep");
    EXPECT_EQ(c.machine.files.at("/r/2024/ZvT/d.rep"), "other") << "never overwritten";
    EXPECT_EQ(c.Names()[1], "/r/b.rep");
    EXPECT_EQ(c.Names()[4], "/r/d.rep");
}

// The power goes out at every step of a batch in turn. At the next start, the entries as last
// saved are pointed at where the journal's files are: no file is lost, every file is at its old
// or its new path, every entry names an existing file, and finishing or undoing then completes.
// Entries that name their files the Windows way ("C:\\r\\d.rep") are found as well.
TEST(RenameBatch, APowerCutAtAnyStepLosesNoFileAndNoEntry) {
    int steps = 0;
    {
        Collection c;
        c.machine.stepsLeft = 1 << 30;
        ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue), 2);
        steps = (1 << 30) - c.machine.stepsLeft;
    }
    for (int cut = 0; cut < steps; ++cut) {
        for (const bool windowsNames : {false, true}) {
            for (const bool finish : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "cut " << cut << (windowsNames ? ", C:\\" : "")
                                                  << (finish ? ", finished" : ", undone"));
                Collection c(windowsNames);
                c.machine.stepsLeft = cut;
                EXPECT_THROW(ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue), 2),
                             Crash);
                // The next start: the catalogue as saved, the journal as written.
                Machine& disk = c.machine;
                disk.stepsLeft = 1 << 30;
                Catalogue restarted;
                for (const std::string& name : disk.saved) restarted.AppendEntry().FileName = name;
                const JournalReading reading = ReadJournal(disk.journal);
                ASSERT_FALSE(reading.Problem);
                BatchFiles files = disk.Files(restarted);
                const std::optional<JournalBatch> cutBatch = InterruptedBatch(reading);
                if (cutBatch) {
                    EXPECT_TRUE(PointEntriesAtFiles(restarted, *cutBatch, files).empty());
                }
                ASSERT_EQ(disk.files.size(), 4u);
                for (std::size_t row = 0; row < restarted.size(); ++row) {
                    const std::string name = Machine::Local(restarted.Entry(row).FileName);
                    EXPECT_TRUE(disk.files.count(name)) << "row " << row;
                    EXPECT_TRUE(name == c.plan[row].From || name == c.plan[row].To) << name;
                }
                if (!cutBatch) continue;
                // Every move is announced before the first is made, so that finishing can
                // complete the batch; a batch cut while it was being announced moved no file.
                const bool anyMoved = !disk.files.count("/r/a.rep");
                if (anyMoved) {
                    EXPECT_EQ(cutBatch->Moves.size(), cutBatch->Announced);
                }
                std::set<std::string> announced;
                for (const JournalMove& move : cutBatch->Moves) announced.insert(move.From);
                if (finish)
                    FinishRenames(restarted, *cutBatch, 2, files);
                else
                    UndoRenames(restarted, *cutBatch, 2, files);
                for (std::size_t row = 0; row < restarted.size(); ++row) {
                    const bool moves = finish && announced.count(c.plan[row].From);
                    EXPECT_EQ(Machine::Local(restarted.Entry(row).FileName),
                              moves ? c.plan[row].To : c.plan[row].From);
                }
                EXPECT_FALSE(InterruptedBatch(ReadJournal(disk.journal)));
            }
        }
    }
    EXPECT_GT(steps, 10);
}

// An entry from Windows spells its file in another case ("C:\\R\\D.REP" for /r/d.rep). The batch
// moved the file before a crash that came before the save: at the next start the file is gone
// from where the entry names it, yet the entry is found and follows it. Another file that the
// name spells exactly keeps its entry.
TEST(RenameBatch, AWindowsNameInAnotherCaseFollowsItsFileAfterACrash) {
    for (const bool otherFileThere : {false, true}) {
        SCOPED_TRACE(otherFileThere ? "another file at the name as spelled" : "nothing there");
        Collection c;
        c.machine.stepsLeft = 10;  // some files have moved, nothing is saved yet
        EXPECT_THROW(ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue), 100),
                     Crash);
        c.machine.stepsLeft = 1 << 30;
        ASSERT_FALSE(c.machine.files.count("/r/a.rep")) << "moved before the crash";
        if (otherFileThere) c.machine.files["/r/A.REP"] = "another game";
        Catalogue restarted;
        for (const std::string& name : c.machine.saved) restarted.AppendEntry().FileName = name;
        restarted.Entry(0).FileName = "C:\\R\\A.REP";
        BatchFiles files = c.machine.Files(restarted);
        // As the Wine prefix is read: the folder found without regard to case, the name as
        // written once no file answers to it.
        files.Local = [](const std::string& name) {
            return name == "C:\\R\\A.REP" ? std::string("/r/A.REP") : Machine::Local(name);
        };
        const JournalReading reading = ReadJournal(c.machine.journal);
        const std::optional<JournalBatch> batch = InterruptedBatch(reading);
        ASSERT_TRUE(batch);
        EXPECT_TRUE(PointEntriesAtFiles(restarted, *batch, files).empty());
        EXPECT_EQ(restarted.Entry(0).FileName, otherFileThere ? "C:\\R\\A.REP" : c.plan[0].To);
        FinishRenames(restarted, *batch, 2, files);
        EXPECT_EQ(restarted.Entry(0).FileName, otherFileThere ? "C:\\R\\A.REP" : c.plan[0].To);
    }
}

// A kill within the write that announced the moves: the batch is known only in part, and no
// file has moved yet; finishing it moves none, so no folder is left half sorted.
TEST(RenameBatch, ABatchCutWhileAnnouncedIsFinishedByMovingNothing) {
    Collection c;
    c.machine.journal = journal::BatchLine(1, 4) + journal::MoveLine(0, "/r/a.rep", c.plan[0].To) +
                        journal::MoveLine(1, "/r/b.rep", c.plan[1].To);
    const JournalReading reading = ReadJournal(c.machine.journal);
    const std::optional<JournalBatch> batch = InterruptedBatch(reading);
    ASSERT_TRUE(batch);
    const BatchOutcome outcome =
        FinishRenames(c.catalogue, *batch, 2, c.machine.Files(c.catalogue));
    EXPECT_EQ(outcome.Moved, 0u);
    EXPECT_TRUE(c.machine.files.count("/r/a.rep"));
    EXPECT_EQ(c.Names()[0], "/r/a.rep");
    EXPECT_FALSE(InterruptedBatch(ReadJournal(c.machine.journal)));
}

TEST(RenameBatch, UndoTakesBackTheNewestBatchAndOneFinishedAtAStartWhole) {
    using namespace journal;
    const std::string one =
        BatchLine(1, 1) + MoveLine(0, "/r/a", "/r/x/a") + DoneLine(0) + EndLine(1);
    const std::string finished = BatchLine(1, 2) + MoveLine(0, "/r/a", "/r/x/a") +
                                 MoveLine(1, "/r/b", "/r/x/b") + DoneLine(0) + BatchLine(2, 1) +
                                 MoveLine(0, "/r/b", "/r/x/b") + DoneLine(0) + EndLine(2) +
                                 EndLine(1);
    const std::string undone = BatchLine(3, 2) + MoveLine(0, "/r/x/b", "/r/b") +
                               MoveLine(1, "/r/x/a", "/r/a") + EndLine(3) + UndoLine(1);
    const struct {
        const char* name;
        std::string journal;
        std::optional<std::uint64_t> undo;
    } cases[] = {
        {"nothing done", "", std::nullopt},
        {"interrupted", BatchLine(1, 1) + MoveLine(0, "/r/a", "/r/x/a"), std::nullopt},
        {"one batch", one, 1},
        {"that batch undone: the undo",
         one + BatchLine(2, 1) + MoveLine(0, "/r/x/a", "/r/a") + EndLine(2) + UndoLine(1), 2},
        {"finished at a start: the user's batch", finished, 1},
        {"that batch undone: the undo, not the finish", finished + undone, 3},
        {"a newer batch", finished + BatchLine(3, 1) + MoveLine(0, "/r/c", "/r/x/c") + EndLine(3),
         3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const JournalReading reading = ReadJournal(test.journal);
        ASSERT_FALSE(reading.Problem);
        const std::optional<JournalBatch> batch = BatchToUndo(reading);
        ASSERT_EQ(batch.has_value(), test.undo.has_value());
        if (batch) {
            EXPECT_EQ(batch->Id, *test.undo);
        }
    }
}

// The start that finishes or undoes a batch cut short is cut short itself, at every step in turn;
// the start after it, whichever answer the user gives then, takes up the user's batch where the
// files are: all of them end at their new paths, or all at their old ones.
TEST(RenameBatch, AStartCutShortItselfIsTakenUpByTheNextStart) {
    const auto cutBatch = [](Collection& c) {
        c.machine.stepsLeft = 9;  // two files of four have moved
        EXPECT_THROW(ApplyRenames(c.catalogue, c.plan, 1, c.machine.Files(c.catalogue), 2), Crash);
        c.machine.stepsLeft = 1 << 30;
    };
    // The steps of each recovery, counted without a cut.
    for (const bool first : {true, false}) {
        int steps = 0;
        {
            Collection c;
            cutBatch(c);
            const JournalReading reading = ReadJournal(c.machine.journal);
            ASSERT_TRUE(InterruptedBatch(reading));
            Catalogue restarted;
            for (const std::string& name : c.machine.saved) restarted.AppendEntry().FileName = name;
            const BatchFiles files = c.machine.Files(restarted);
            PointEntriesAtFiles(restarted, *InterruptedBatch(reading), files);
            if (first)
                FinishRenames(restarted, *InterruptedBatch(reading), 2, files);
            else
                UndoRenames(restarted, *InterruptedBatch(reading), 2, files);
            steps = (1 << 30) - c.machine.stepsLeft;
        }
        for (int cut = 0; cut < steps; ++cut) {
            for (const bool second : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << (first ? "finishing" : "undoing") << " cut at " << cut << ", then "
                             << (second ? "finished" : "undone"));
                Collection c;
                cutBatch(c);
                // Each start reads the catalogue as last saved. The first start may have come
                // to its end but for the last flush: the second has nothing to do then.
                bool finish = first;
                for (int start = 0; start < 2; ++start) {
                    Catalogue restarted;
                    for (const std::string& name : c.machine.saved)
                        restarted.AppendEntry().FileName = name;
                    const JournalReading reading = ReadJournal(c.machine.journal);
                    ASSERT_FALSE(reading.Problem);
                    const std::optional<JournalBatch> batch = InterruptedBatch(reading);
                    ASSERT_TRUE(batch || start == 1);
                    const BatchFiles files = c.machine.Files(restarted);
                    if (batch) {
                        finish = start == 0 ? first : second;
                        EXPECT_EQ(batch->Id, 1u) << "the user's batch";
                        EXPECT_TRUE(PointEntriesAtFiles(restarted, *batch, files).empty());
                        c.machine.stepsLeft = start == 0 ? cut : 1 << 30;
                        try {
                            if (finish)
                                FinishRenames(restarted, *batch, NextBatchId(reading), files);
                            else
                                UndoRenames(restarted, *batch, NextBatchId(reading), files);
                        } catch (const Crash&) {
                            continue;
                        }
                    }
                    for (std::size_t row = 0; row < restarted.size(); ++row)
                        EXPECT_EQ(restarted.Entry(row).FileName,
                                  finish ? c.plan[row].To : c.plan[row].From);
                    for (const RenameItem& item : c.plan)
                        EXPECT_TRUE(c.machine.files.count(finish ? item.To : item.From));
                    EXPECT_FALSE(InterruptedBatch(ReadJournal(c.machine.journal)));
                    if (finish) {
                        // "Undo the last rename batch" takes back all of the user's batch, also
                        // the moves made before the crash.
                        const JournalReading after = ReadJournal(c.machine.journal);
                        const std::optional<JournalBatch> undo = BatchToUndo(after);
                        ASSERT_TRUE(undo);
                        EXPECT_EQ(undo->Id, 1u);
                        UndoRenames(restarted, *undo, NextBatchId(after), files);
                        for (std::size_t row = 0; row < restarted.size(); ++row)
                            EXPECT_EQ(restarted.Entry(row).FileName, c.plan[row].From);
                        for (const RenameItem& item : c.plan)
                            EXPECT_TRUE(c.machine.files.count(item.From));
                    }
                    break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tallowin
