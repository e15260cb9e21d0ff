/*
 * Tests the Qt dialog TSearchForm that edits a replay search record. It checks the fixed captions,
 * lists and size, how clicking the check boxes enables their controls and OK, and how CopyIn opens
 * the dialog on a previous search. It also checks what Run returns: an optional record, empty
 * unless the dialog was accepted. RunWith drives Run through a FakePrompter whose scripted
 * callback performs the user's actions, clicks OK and returns the dialog's result. One test
 * compares the widgets with TSearchFormState: it builds the expected state from the same record
 * with CopySearchRecIn and compares the two through CopyCheckedBack.
 */
#include "search/SearchForm.h"
#include "support/TestDates.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <functional>

#include "catalogue/DateTime.h"
#include "support/FakePrompter.h"

namespace tallowin {
namespace {

using test::Time;

// Collects the combo's items in order, so a whole list can be compared in one EXPECT_EQ.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// The record a first search starts from: a fresh record with SetSearchDefaults applied.
TReplaySearchRec StartRec() {
    TReplaySearchRec rec;
    SetSearchDefaults(rec);
    return rec;
}

// Runs the dialog on `rec` through a prompter whose user does `act` and presses OK.
std::optional<TReplaySearchRec> RunWith(const TReplaySearchRec& rec,
                                        std::function<void(TSearchForm&)> act) {
    test::FakePrompter prompter;
    prompter.dialogs.push_back([&](QDialog& dialog) {
        // A reference dynamic_cast throws std::bad_cast if the prompter hands over a dialog of
        // another type, so the test fails loudly instead of acting on the wrong dialog.
        auto& form = dynamic_cast<TSearchForm&>(dialog);
        act(form);
        // click() on a disabled button does nothing, so this accepts the dialog only when the
        // user's actions have left OK enabled.
        form.OKBtn->click();
        return form.result();
    });
    return TSearchForm::Run(prompter, nullptr, rec);
}

// Every control that a check box enables or disables; OK and Cancel are left out because their
// rules differ.
std::vector<QWidget*> Governed(const TSearchForm& f) {
    return {f.GameTypeCombo,  f.MapNameEdit,    f.SCPlatFormCombo1, f.SCPlatFormCombo2,
            f.CommentsEdit,   f.RatingCombo1,   f.RatingCombo2,     f.ReplayLengthCombo,
            f.GameLengthEdit, f.PlayerNameEdit, f.PlayerCombo};
}

TEST(SearchForm, ControlsCaptionsAndListsAsWritten) {
    TSearchForm f;
    EXPECT_EQ(f.windowTitle(), "Search For A Replay");
    EXPECT_EQ(f.size(), QSize(490, 256));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const std::vector<std::pair<QAbstractButton*, QString>> captions = {
        {f.GameTypeCheck, "Game Type:"}, {f.MapNameCheck, "Map Name:"},
        {f.PlatformCheck, "Platform:"},  {f.CommentsCheck, "Comments:"},
        {f.RatingCheck, "Rating:"},      {f.ReplayLengthCheck, "Replay Length:"},
        {f.PlayerCheck, "Player:"},      {f.OKBtn, "OK"},
        {f.CancelBtn, "Cancel"}};
    for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), caption);

    const std::vector<std::pair<QComboBox*, QStringList>> lists = {
        {f.GameTypeCombo, {"1X1", "2X2", "3X3", "4X4"}},
        {f.SCPlatFormCombo1, {"Starcraft", "Starcraft: Broodwar"}},
        {f.SCPlatFormCombo2, {"SOACraft", "1.08 alpha", "1.08", "1.08b"}},
        {f.RatingCombo1, {"At least", "Equals", "At Most"}},
        {f.RatingCombo2,
         {"0 (Didn't watch yet)", "1 (Lame)", "2 (Very bad)", "3 (Worse)", "4 (Bad)", "5 (Normal)",
          "6 (OK)", "7 (Good)", "8 (Better)", "9 (Very good)", "10 (Papa)"}},
        {f.ReplayLengthCombo, {"At least", "Equals", "At most"}},
        {f.PlayerCombo, {"Any Team", "In Winner Team", "In Defeated Team"}},
    };
    for (const auto& [combo, items] : lists) {
        EXPECT_EQ(Items(combo), items);
        EXPECT_EQ(combo->currentIndex(), 0) << items.join(",").toStdString();
        // Only the version combo is editable, so a version missing from its list can still be
        // typed.
        EXPECT_EQ(combo->isEditable(), combo == f.SCPlatFormCombo2);
    }
    EXPECT_EQ(f.GameLengthEdit->displayFormat(), "H:mm:ss");
    EXPECT_TRUE(f.OKBtn->isDefault());

    // As FormCreate leaves it.
    EXPECT_EQ(f.CheckedCount(), 0);
    // Before any record is copied in, every governed control is disabled.
    for (QWidget* control : Governed(f)) EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(f.OKBtn->isEnabled());
    EXPECT_TRUE(f.CancelBtn->isEnabled());
}

TEST(SearchForm, FirstFindShowsTheDefaultsDisabled) {
    TSearchForm f;
    // CopyIn of the default record checks nothing but still fills every control with its default
    // value.
    f.CopyIn(StartRec());
    EXPECT_EQ(f.GameTypeCombo->currentText(), "1X1");
    EXPECT_EQ(f.SCPlatFormCombo1->currentText(), "Starcraft: Broodwar");
    EXPECT_EQ(f.SCPlatFormCombo2->currentText(), "1.08b");
    EXPECT_EQ(f.RatingCombo1->currentText(), "At least");
    EXPECT_EQ(f.RatingCombo2->currentText(), "0 (Didn't watch yet)");
    EXPECT_EQ(f.ReplayLengthCombo->currentText(), "At least");
    // The half-hour default reads back as QTime 0:30:00 and shows as "0:30:00" in the H:mm:ss
    // format checked above.
    EXPECT_EQ(f.GameLengthEdit->time(), QTime(0, 30, 0));
    EXPECT_EQ(f.GameLengthEdit->text(), "0:30:00");
    EXPECT_EQ(f.PlayerNameEdit->text(), "");
    EXPECT_EQ(f.PlayerCombo->currentText(), "Any Team");
    EXPECT_EQ(f.CheckedCount(), 0);
    for (QWidget* control : Governed(f)) EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(f.OKBtn->isEnabled());
}

TEST(SearchForm, OkFollowsTheBoxesAndTheEnabledTexts) {
    TSearchForm f;
    f.CopyIn(StartRec());
    struct Step {
        const char* what;
        std::function<void()> act;
        bool ok;
        int checked;
    };
    // The steps act on one form in turn, so each expected OK state and count depends on every step
    // before it.
    const Step steps[] = {
        {"game type alone", [&] { f.GameTypeCheck->click(); }, true, 1},
        {"game type off again", [&] { f.GameTypeCheck->click(); }, false, 0},
        {"map name checked, empty", [&] { f.MapNameCheck->click(); }, false, 1},
        {"a character typed", [&] { QTest::keyClicks(f.MapNameEdit, "t"); }, true, 1},
        {"a blank is not empty", [&] { f.MapNameEdit->setText(" "); }, true, 1},
        {"emptied again", [&] { f.MapNameEdit->clear(); }, false, 1},
        {"map name off: its empty text no longer counts", [&] { f.MapNameCheck->click(); }, false,
         0},
        {"platform checked with 1.08b", [&] { f.PlatformCheck->click(); }, true, 1},
        {"version cleared", [&] { f.SCPlatFormCombo2->lineEdit()->clear(); }, false, 1},
        {"a version picked from the list", [&] { f.SCPlatFormCombo2->setCurrentIndex(2); }, true,
         1},
        {"comments checked, empty", [&] { f.CommentsCheck->click(); }, false, 2},
        {"player checked too", [&] { f.PlayerCheck->click(); }, false, 3},
        {"comments typed, player still empty", [&] { QTest::keyClicks(f.CommentsEdit, "gg"); },
         false, 3},
        {"player typed", [&] { QTest::keyClicks(f.PlayerNameEdit, "bob"); }, true, 3},
        {"every box off",
         [&] {
             f.PlatformCheck->click();
             f.CommentsCheck->click();
             f.PlayerCheck->click();
         },
         false, 0},
    };
    // OK and the count are checked after every step, not only at the end, so a wrong transition is
    // reported under its step.what.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(f.OKBtn->isEnabled(), step.ok) << step.what;
        EXPECT_EQ(f.CheckedCount(), step.checked) << step.what;
    }
    // Map name was clicked off in an earlier step, so its edit has to follow its box.
    EXPECT_EQ(f.MapNameEdit->isEnabled(), f.MapNameCheck->isChecked());
    // Platform was clicked off in the last step, so its first combo is disabled again.
    EXPECT_FALSE(f.SCPlatFormCombo1->isEnabled());
}

TEST(SearchForm, OpensOnThePreviousSearchThroughTheClickHandlers) {
    TReplaySearchRec rec = StartRec();
    rec.UseMapName = rec.UsePlatform = rec.UseLength = true;
    rec.MapName = "temple";
    rec.Platform = {false, "1.08 beta"};
    rec.Length = Time(1, 2, 3);
    rec.LengthMode = kAtMost;
    rec.PlayerName = "kept";  // unchecked: shown, disabled
    rec.PlayerTeam = kDefeatedTeam;
    TSearchForm f;
    // CopyIn checks the boxes through the same click handlers the user triggers, and those
    // handlers enable the controls.
    f.CopyIn(rec);

    // Three boxes are checked; OK is on because the map name and the version text are both
    // non-empty.
    EXPECT_EQ(f.CheckedCount(), 3);
    EXPECT_TRUE(f.OKBtn->isEnabled());
    EXPECT_TRUE(f.MapNameCheck->isChecked() && f.MapNameEdit->isEnabled());
    EXPECT_TRUE(f.SCPlatFormCombo1->isEnabled() && f.SCPlatFormCombo2->isEnabled());
    EXPECT_TRUE(f.ReplayLengthCombo->isEnabled() && f.GameLengthEdit->isEnabled());
    EXPECT_FALSE(f.PlayerCheck->isChecked() || f.PlayerNameEdit->isEnabled());
    EXPECT_EQ(f.MapNameEdit->text(), "temple");
    EXPECT_EQ(f.SCPlatFormCombo1->currentText(), "Starcraft");
    EXPECT_EQ(f.SCPlatFormCombo2->currentText(), "1.08 beta");
    // Time(1, 2, 3) shows as "1:02:03" in the H:mm:ss format.
    EXPECT_EQ(f.GameLengthEdit->text(), "1:02:03");
    EXPECT_EQ(f.ReplayLengthCombo->currentText(), "At most");
    EXPECT_EQ(f.PlayerNameEdit->text(), "kept");
    EXPECT_EQ(f.PlayerCombo->currentText(), "In Defeated Team");

    // The widgets hold exactly the state the dialog's rules give.
    TSearchFormState expected;
    CopySearchRecIn(rec, expected);
    const TSearchFormState shown = f.State();
    EXPECT_EQ(shown.Checked, expected.Checked);
    EXPECT_EQ(shown.Enabled, expected.Enabled);
    EXPECT_EQ(shown.OkEnabled, expected.OkEnabled);
    TReplaySearchRec fromShown = rec, fromExpected = rec;
    // Values are compared through CopyCheckedBack into copies of rec, so only what a search would
    // store has to agree.
    CopyCheckedBack(shown, fromShown);
    CopyCheckedBack(expected, fromExpected);
    EXPECT_EQ(fromShown, fromExpected);
}

TEST(SearchForm, OkStoresTheCheckedCriteriaWithTheirValuesOnly) {
    const auto result = RunWith(StartRec(), [](TSearchForm& f) {
        f.RatingCheck->click();
        // The mode constants double as combo indices, so kAtMost selects the matching item.
        f.RatingCombo1->setCurrentIndex(kAtMost);
        f.RatingCombo2->setCurrentIndex(5);
        f.ReplayLengthCheck->click();
        f.ReplayLengthCombo->setCurrentIndex(kEquals);
        f.GameLengthEdit->setTime(QTime(1, 2, 3));
        f.PlatformCheck->click();
        f.SCPlatFormCombo1->setCurrentIndex(0);
        f.SCPlatFormCombo2->setEditText("1.08");
        f.GameTypeCombo->setCurrentIndex(3);  // box left unchecked
        // Player stays unchecked, so this name must not reach the result.
        f.PlayerNameEdit->setText("ignored");
    });
    ASSERT_TRUE(result);
    // Starts from the defaults, and only the three checked criteria are expected to differ.
    TReplaySearchRec expected = StartRec();
    expected.UseRating = expected.UseLength = expected.UsePlatform = true;
    expected.RatingMode = kAtMost;
    expected.Rating = 5;
    expected.LengthMode = kEquals;
    expected.Length = Time(1, 2, 3);
    expected.Platform = {false, "1.08"};
    EXPECT_EQ(*result, expected);

    // The default length, left alone, comes back as exactly the value it was.
    const auto untouched =
        RunWith(StartRec(), [](TSearchForm& f) { f.ReplayLengthCheck->click(); });
    ASSERT_TRUE(untouched);
    // The half-hour default passes through the time editor and back without rounding, so Length
    // compares exactly equal.
    EXPECT_EQ(untouched->Length, kDefaultSearchLength);
    EXPECT_TRUE(untouched->UseLength);
}

TEST(SearchForm, ACriterionUsedOnceThenUncheckedKeepsItsValues) {
    const auto first = RunWith(StartRec(), [](TSearchForm& f) {
        f.MapNameCheck->click();
        QTest::keyClicks(f.MapNameEdit, "temple");
    });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->UseMapName);

    // The second run opens on the first result, so map name starts out checked.
    const auto second = RunWith(*first, [](TSearchForm& f) {
        EXPECT_TRUE(f.MapNameCheck->isChecked());
        f.MapNameCheck->click();
        // This text is changed after its box is unchecked, so it must not be stored.
        f.MapNameEdit->setText("changed while unchecked");
        // Game type is checked so that OK stays enabled and the dialog can be accepted with map
        // name off.
        f.GameTypeCheck->click();
    });
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->UseMapName);
    EXPECT_EQ(second->MapName, "temple");

    TSearchForm third;
    // A third opening shows the kept map name disabled, with only game type checked.
    third.CopyIn(*second);
    EXPECT_FALSE(third.MapNameCheck->isChecked());
    EXPECT_FALSE(third.MapNameEdit->isEnabled());
    EXPECT_EQ(third.MapNameEdit->text(), "temple");
    EXPECT_EQ(third.CheckedCount(), 1);
}

TEST(SearchForm, AnythingButOkGivesNothing) {
    const std::vector<std::pair<const char*, std::function<void(TSearchForm&)>>> ways = {
        {"Cancel", [](TSearchForm& f) { f.CancelBtn->click(); }},
        {"Esc", [](TSearchForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close box", [](TSearchForm& f) { f.close(); }},
        {"OK while disabled", [](TSearchForm& f) { f.OKBtn->click(); }},
    };
    for (const auto& [what, close] : ways) {
        test::FakePrompter prompter;
        prompter.dialogs.push_back([&](QDialog& dialog) {
            auto& f = dynamic_cast<TSearchForm&>(dialog);
            // The dialog is shown so that Esc and close() act on a visible window, as they would
            // for the user.
            f.show();
            f.MapNameCheck->click();
            // In the disabled-OK case map name stays empty, so OK remains off and its click is
            // ignored; in every other case the text is filled, so only the closing action decides
            // the result.
            if (std::string_view(what) != "OK while disabled") f.MapNameEdit->setText("x");
            close(f);
            return f.result();
        });
        // Run gives an empty optional for every result except acceptance.
        EXPECT_FALSE(TSearchForm::Run(prompter, nullptr, StartRec())) << what;
    }
}

TEST(SearchForm, TextsShownButNotEditedGoBackAsTheirBytes) {
    TReplaySearchRec rec = StartRec();
    rec.UseMapName = rec.UseComments = true;
    rec.MapName = "Caf\xE9";       // Windows-1252, from an old catalogue
    rec.Comments = "na\xEFve gg";  // likewise
    const auto result = RunWith(rec, [](TSearchForm& f) {
        // The stored bytes are decoded for display, so the edit shows readable text.
        EXPECT_EQ(f.MapNameEdit->text(), QString::fromUtf8("Caf\u00e9"));
        f.CommentsEdit->setText(QString::fromUtf8("na\u00efve GG"));
    });
    ASSERT_TRUE(result);
    // The map name was never edited, so it goes back as its original bytes rather than being
    // re-encoded from the displayed text.
    EXPECT_EQ(result->MapName, "Caf\xE9");
    EXPECT_EQ(result->Comments, "na\xC3\xAFve GG");  // typed text is stored as UTF-8
}

}  // namespace
}  // namespace tallowin
