/*
 * Tests that commands act on the catalogue entry behind the list row the user sees, when a sort
 * and a filter make list rows and catalogue rows differ. SortedAndFiltered builds that state. Each
 * case selects list row 1, runs a command through a scripted prompter or the recording file
 * manager, then checks that alpha, not delta, was the entry acted on.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/ColumnLayout.h"
#include "editing/AddReplayForm.h"
#include "support/Files.h"
#include "support/MainWindow.h"

namespace tallowin {
namespace {

using test::MainWindow;

// Four entries sorted by rating, beta hidden by the filter: the list shows delta, alpha, gamma,
// so the list's row 1 (alpha) is the catalogue's row 2 and a command that takes one for the
// other acts on delta. None of the files exists.
struct SortedAndFiltered : MainWindow {
    SortedAndFiltered() : MainWindow(Later{}) {
        // Set before Open so the form uses this recording file manager.
        services.fileManager = &fileManager;
        Open();
        const struct {
            const char* name;
            int rating;
            bool broodwar;
            const char* winner;
        } games[] = {{"alpha", 7, true, "Bob"},
                     {"beta", 3, false, "Bob"},
                     {"gamma", 9, true, "Ann"},
                     {"delta", 5, true, "Zed"}};
        for (const auto& g : games) {
            TReplayEntry& e = catalogue().AppendEntry();
            // Joined with '/' so Name can take the part after the last '/'.
            e.FileName = folder.path().string() + "/" + g.name + ".rep";
            e.Rating = g.rating;
            e.Platform.Broodwar = g.broodwar;
            e.Winners[0] = {g.winner, kZerg};
        }
        // The entries were appended directly, so the view is told before sorting.
        catalogue().NotifyAllChanged();
        form->ReplayListHeaderClick(kColRating);  // ascending: beta delta alpha gamma
        // The catalogue itself is now beta, delta, alpha, gamma; the filter leaves delta, alpha,
        // gamma as list rows 0 to 2.
        form->FilterChanged("bw");
    }
    std::string Name(std::size_t row) {
        const std::string& file = catalogue().Entry(row).FileName;
        return file.substr(file.rfind('/') + 1);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (std::size_t row = 0; row < catalogue().size(); ++row) names.push_back(Name(row));
        return names;
    }
};

TEST(ListRows, EveryCommandActsOnTheEntryOfTheShownRowUnderAFilterAndASort) {
    const struct {
        const char* command;
        std::function<void(SortedAndFiltered&)> run;
        std::function<void(SortedAndFiltered&)> check;
    } cases[] = {
        {"Delete",
         [](SortedAndFiltered& w) {
             // Answers the confirmation with Yes.
             w.prompter.answers.push_back(QMessageBox::Yes);
             w.form->DeleteBtnClick();
         },
         [](SortedAndFiltered& w) {
             // Alpha is gone, and the other three stay in their sorted catalogue order.
             EXPECT_EQ(w.Names(), (std::vector<std::string>{"beta.rep", "delta.rep", "gamma.rep"}));
         }},
        {"Delete File",
         [](SortedAndFiltered& w) {
             w.prompter.answers.push_back(QMessageBox::Yes);
             w.form->DeleteFileBtnClick();
         },
         [](SortedAndFiltered& w) {
             EXPECT_EQ(w.Names(), (std::vector<std::string>{"beta.rep", "delta.rep", "gamma.rep"}));
         }},
        {"Properties",
         [](SortedAndFiltered& w) {
             // Records the name shown in the dialog and rejects it, so the entry is left
             // unchanged.
             w.prompter.dialogs.push_back([&w](QDialog& dialog) {
                 auto& form = dynamic_cast<TAddReplayForm&>(dialog);
                 w.reports.push_back(form.FileNameEdit->text());
                 return int{QDialog::Rejected};
             });
             w.form->PropertiesBtnClick();
         },
         [](SortedAndFiltered& w) {
             ASSERT_FALSE(w.reports.empty());
             EXPECT_TRUE(w.reports.back().endsWith("/alpha.rep")) << w.reports.back().toStdString();
         }},
        {"Explore", [](SortedAndFiltered& w) { w.form->ExploreBtnClick(); },
         [](SortedAndFiltered& w) {
             ASSERT_EQ(w.fileManager.shown.size(), 1u);
             EXPECT_TRUE(w.fileManager.shown[0].ends_with("/alpha.rep"));
         }},
        {"Read game facts again", [](SortedAndFiltered& w) { w.form->ReadFactsBtnClick(); },
         [](SortedAndFiltered& w) {
             ASSERT_EQ(w.prompter.messages.size(), 1u);
             const std::string text = w.prompter.messages[0].text.toStdString();
             EXPECT_NE(text.find("/alpha.rep: "), std::string::npos) << text;
             // The message names alpha's file followed by a reason, and never delta's.
             EXPECT_EQ(text.find("/delta.rep"), std::string::npos) << text;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SortedAndFiltered w;
        // Select takes list rows while Selected returns catalogue rows, so list row 1 must map to
        // catalogue row 2.
        w.Select({1});
        ASSERT_EQ(w.Selected(), std::vector<std::size_t>{2});
        ASSERT_EQ(w.Name(2), "alpha.rep");
        c.run(w);
        c.check(w);
    }
}

TEST(ListRows, FindNextSelectsTheShownRowOfTheEntryItFinds) {
    SortedAndFiltered w;
    TReplaySearchRec rec;
    SetSearchDefaults(rec);
    rec.UsePlayer = true;
    rec.PlayerName = "Bob";  // alpha, and beta, which the filter hides
    w.form->searchRec() = rec;
    // Find Next must select alpha's list row, even though beta also matches but is hidden by the
    // filter.
    w.form->FindNextBtnClick();
    ASSERT_EQ(w.Selected().size(), 1u);
    EXPECT_EQ(w.Name(w.Selected()[0]), "alpha.rep");
}

}  // namespace
}  // namespace tallowin
