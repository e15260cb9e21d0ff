/*
 * Checks a window whose catalogue file another program changes while the window has it open. The
 * helpers write, change and read the file directly through SaveList and LoadList, each time with a
 * catalogue of their own. Meanwhile test::MainWindow loads, edits, saves and closes its own copy.
 * A close or save merges the two sides: each side keeps its one-sided changes, and on a field both
 * changed the window's value is kept and the entry is named in one warning. A failed merged write
 * leaves the window as it was. Entry files handed to the window are imported only after the user
 * answers yes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "platform/AtomicFileWriter.h"
#include "support/FailingWriter.h"
#include "support/MainWindow.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::MainWindow;

// Only the file name and rating are set; every other field keeps TReplayEntry's defaults.
TReplayEntry Entry(const std::string& name, int rating = 0) {
    TReplayEntry e;
    e.FileName = name;
    e.Rating = rating;
    return e;
}

// Replaces whatever is at `file` with these entries and default settings, through the real system
// writer.
void WriteCatalogue(const fs::path& file, std::vector<TReplayEntry> entries) {
    Catalogue catalogue;
    catalogue.AppendEntries(std::move(entries));
    CatalogueSettings settings;
    SaveList(file.string(), catalogue, settings, platform::SystemFileWriter());
}

// Another program's save: the file as it is now, changed by `change`.
template <typename Change>
void ChangeOnDisk(const fs::path& file, Change&& change) {
    // A fresh catalogue is loaded from the file, so the change applies to the file as it is now
    // and not to the window's copy.
    Catalogue catalogue;
    CatalogueSettings settings;
    LoadList(file.string(), catalogue, settings);
    change(catalogue);
    SaveList(file.string(), catalogue, settings, platform::SystemFileWriter());
}

// Each entry becomes "name rating comments", so an empty comment leaves a trailing blank, as in
// "a.rep 9 ".
std::vector<std::string> Shown(const Catalogue& catalogue) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const TReplayEntry& e = catalogue.Entry(i);
        out.push_back(e.FileName + " " + std::to_string(e.Rating) + " " + e.Comments);
    }
    return out;
}

// The file is read into a separate catalogue, so the window's copy in memory plays no part.
std::vector<std::string> OnDisk(const fs::path& file) {
    Catalogue catalogue;
    CatalogueSettings settings;
    LoadList(file.string(), catalogue, settings);
    return Shown(catalogue);
}

// A name that is not found records a failure and returns row 0, so the test can run on.
std::size_t Row(Catalogue& catalogue, const std::string& name) {
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue.Entry(i).FileName == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

TEST(SharedCatalogue, AFileChangedBetweenLoadAndCloseGetsBothSidesChanges) {
    // With Later the window loads only at the Open call below, once the file has been written.
    MainWindow window{MainWindow::Later{}};
    WriteCatalogue(window.CataloguePath(), {Entry("a.rep", 1), Entry("b.rep", 2), Entry("c.rep")});
    window.Open();
    // Their side puts a comment on b.rep (row 1), rates c.rep (row 2) 3 and adds d.rep. The
    // window's side rates a.rep 9 and c.rep 5 and adds e.rep, so only c.rep's rating is changed by
    // both.
    ChangeOnDisk(window.CataloguePath(), [](Catalogue& c) {
        c.Entry(1).Comments = "theirs";
        c.Entry(2).Rating = 3;
        c.AppendEntry() = Entry("d.rep");
    });
    Catalogue& mine = window.catalogue();
    mine.Entry(Row(mine, "a.rep")).Rating = 9;
    mine.Entry(Row(mine, "c.rep")).Rating = 5;
    mine.AppendEntry() = Entry("e.rep");

    ASSERT_TRUE(window.form->close());
    // On c.rep the window's 5 wins over their 3. The window's own addition e.rep comes before
    // their d.rep.
    const std::vector<std::string> merged = {"a.rep 9 ", "b.rep 2 theirs", "c.rep 5 ", "e.rep 0 ",
                                             "d.rep 0 "};
    EXPECT_EQ(OnDisk(window.CataloguePath()), merged);
    EXPECT_EQ(Shown(window.catalogue()), merged);
    // Exactly one warning, and its details name c.rep alone, the only entry changed on both sides.
    ASSERT_EQ(window.prompter.messages.size(), 1u);
    const auto& told = window.prompter.messages[0];
    EXPECT_EQ(told.icon, Prompter::Icon::Warning);
    EXPECT_TRUE(told.text.contains("changed by another program")) << told.text.toStdString();
    EXPECT_EQ(told.details, "c.rep");

    // What was saved is the new common ground: the next save merges nothing and says nothing.
    const std::string saved = window.CatalogueText();
    window.form->SaveList();
    EXPECT_EQ(window.CatalogueText(), saved);
    EXPECT_EQ(window.prompter.messages.size(), 1u);
}

TEST(SharedCatalogue, AFileMadeByAnotherProgramAfterTheStartIsMergedNotReplaced) {
    MainWindow window;
    window.catalogue().AppendEntry() = Entry("mine.rep");
    WriteCatalogue(window.CataloguePath(), {Entry("theirs.rep", 4)});
    // No file existed when the window started, so its entry must be merged and not overwritten. No
    // field is in conflict, so no message is shown.
    ASSERT_TRUE(window.form->close());
    EXPECT_EQ(OnDisk(window.CataloguePath()),
              (std::vector<std::string>{"mine.rep 0 ", "theirs.rep 4 "}));
    EXPECT_TRUE(window.prompter.messages.empty());
}

TEST(SharedCatalogue, AMergedSaveThatFailsLeavesTheWindowAsItWasAndMergesAgain) {
    MainWindow window{MainWindow::Later{}};
    // A budget of 0 makes the first write fail, so the merged save below throws.
    test::FailingWriter writer(0);
    window.services.fileWriter = &writer;
    WriteCatalogue(window.CataloguePath(), {Entry("a.rep"), Entry("b.rep")});
    window.Open();
    window.catalogue().Entry(0).Rating = 6;
    ChangeOnDisk(window.CataloguePath(), [](Catalogue& c) { c.Entry(1).Rating = 12; });

    EXPECT_THROW(window.form->SaveList(), WriteError);
    // The failed save leaves the window without their rating of 12 on b.rep.
    EXPECT_EQ(Shown(window.catalogue()), (std::vector<std::string>{"a.rep 6 ", "b.rep 0 "}));
    // The file changes again before the retry, so the retry must merge against the file as it is
    // then and keep both their 12 and c.rep.
    ChangeOnDisk(window.CataloguePath(), [](Catalogue& c) { c.AppendEntry() = Entry("c.rep"); });
    writer.budget = test::FailingWriter::kUnlimited;
    window.form->SaveList();
    EXPECT_EQ(OnDisk(window.CataloguePath()),
              (std::vector<std::string>{"a.rep 6 ", "b.rep 12 ", "c.rep 0 "}));
}

// Only the replay is added at once, and notes.txt is passed over. The .rif file leads to a
// question, and only a yes imports its entries.
TEST(SharedCatalogue, GivenFilesAddReplaysAndImportEntryFilesOnceTheUserAgrees) {
    MainWindow window;
    // The replay holds no game, so reading replay facts is turned off to keep it from being judged
    // as one.
    window.form->settings().ReadReplayFacts = false;  // the replay is no game
    const std::string replay = test::WriteFile(window.folder.path() / "given.rep", "not a game");
    const std::string other = test::WriteFile(window.folder.path() / "notes.txt", "x");
    const fs::path rif = window.folder.path() / "friend.rif";
    test::WriteFile(rif, "[0]\r\nFileName=shared.rep\r\n");
    // The first question is answered No, the second Yes.
    window.prompter.answers = {QMessageBox::No, QMessageBox::Yes};

    window.form->OpenGivenFiles({replay, rif.string(), other});
    EXPECT_EQ(window.FileNames(), (std::vector<std::string>{replay}));
    QCoreApplication::processEvents();  // the question comes after the hand-over is answered
    ASSERT_EQ(window.prompter.messages.size(), 1u);
    EXPECT_EQ(window.prompter.messages[0].icon, Prompter::Icon::Question);
    EXPECT_TRUE(window.prompter.messages[0].text.contains("friend.rif"));
    EXPECT_EQ(window.catalogue().size(), 1u);  // answered No

    // This time the answer is Yes, and the entry's name is taken relative to the folder of the
    // .rif file.
    window.form->OpenGivenFiles({rif.string()});
    QCoreApplication::processEvents();
    EXPECT_EQ(window.FileNames(),
              (std::vector<std::string>{replay, (window.folder.path() / "shared.rep").string()}));
}

}  // namespace
}  // namespace tallowin
