/*
 * Tests the widget-free form state behind the replay search dialog. OpenedWith loads a record into
 * a TSearchFormState with CopySearchRecIn, SetSearchCheck toggles one criterion box,
 * ValidateSearchInput recomputes OK after a text is changed directly, and CopyCheckedBack writes
 * the form back into a record. The tests pin the defaults and the OK rule: at least one box
 * checked, and no checked box whose text is empty. They also check that only checked criteria are
 * copied back, while unchecked ones keep the record's earlier values.
 */
#include "search/SearchFormState.h"

#include <gtest/gtest.h>

#include "catalogue/DateTime.h"

namespace tallowin {
namespace {

using C = SearchCriterion;

// Does what opening the dialog does: a fresh state with the record copied in, so the checked
// flags, enabled flags and OK all follow from the record's Use flags.
TSearchFormState OpenedWith(const TReplaySearchRec& rec) {
    TSearchFormState form;
    CopySearchRecIn(rec, form);
    return form;
}

TEST(SearchDefaults, DefaultLengthIsHalfAnHourAsEncoded) {
    TDateTime halfHour = 0;
    // Encoding 0 h 30 min 0 s 0 ms must succeed and give exactly kDefaultSearchLength under
    // EXPECT_EQ, so the default is the same TDateTime that TryEncodeTime builds for half an hour.
    ASSERT_TRUE(TryEncodeTime(0, 30, 0, 0, halfHour));
    EXPECT_EQ(kDefaultSearchLength, halfHour);
}

TEST(SearchDefaults, SetSearchDefaultsRestoresValuesAndLeavesTextsAndFlags) {
    TReplaySearchRec rec;
    rec.GameType = 3;
    rec.LengthMode = kAtMost;
    rec.Platform = {false, "SOACraft"};
    rec.PlayerTeam = kDefeatedTeam;
    rec.Rating = 9;
    rec.RatingMode = kEquals;
    rec.Length = 0.5;
    rec.MapName = "kept";
    rec.UseMapName = true;
    // expected is a default record with only the map name and its flag copied over, so equality
    // shows every changed value went back to its default while that text and flag were left as
    // set.
    TReplaySearchRec expected;
    expected.MapName = "kept";
    expected.UseMapName = true;
    SetSearchDefaults(rec);
    EXPECT_EQ(rec, expected);
}

TEST(SearchForm, FirstFindShowsTheDefaultsDisabledWithOkDisabled) {
    // A record never touched stands for the first search: nothing is checked, so every control and
    // OK are disabled, yet the default values are already loaded.
    const TSearchFormState form = OpenedWith(TReplaySearchRec{});
    EXPECT_EQ(form.CheckedCount, 0);
    EXPECT_FALSE(form.OkEnabled);
    for (int i = 0; i < kSearchCriteria; ++i) {
        EXPECT_FALSE(form.Checked[i]);
        EXPECT_FALSE(form.Enabled[i]);
    }
    EXPECT_EQ(form.GameTypeItem, 0);
    // The default platform shows as item 1 with version "1.08b"; item 0 stores a false platform
    // flag, as the copy-back test below shows.
    EXPECT_EQ(form.PlatformItem, 1);
    EXPECT_EQ(form.VersionText, "1.08b");
    EXPECT_EQ(form.RatingModeItem, 0);
    EXPECT_EQ(form.RatingItem, 0);
    EXPECT_EQ(form.LengthModeItem, 0);
    EXPECT_EQ(form.LengthValue, kDefaultSearchLength);
    EXPECT_EQ(form.PlayerNameText, "");
    EXPECT_EQ(form.PlayerTeamItem, 0);
}

TEST(SearchForm, OkRuleFollowsChecksAndEnabledTexts) {
    TSearchFormState form = OpenedWith(TReplaySearchRec{});
    SetSearchCheck(form, C::GameType, true);
    EXPECT_TRUE(form.OkEnabled) << "a criterion without text enables OK at once";

    // Checking map name enables its still empty text, which blocks OK even though game type stays
    // checked.
    SetSearchCheck(form, C::MapName, true);
    EXPECT_FALSE(form.OkEnabled) << "an enabled empty map name";
    form.MapNameText = "t";
    // Assigning a text directly does not re-evaluate OK; ValidateSearchInput has to be called
    // after each such change.
    ValidateSearchInput(form);
    EXPECT_TRUE(form.OkEnabled);
    form.MapNameText = " ";
    ValidateSearchInput(form);
    EXPECT_TRUE(form.OkEnabled) << "a blank is not empty";
    form.MapNameText.clear();
    ValidateSearchInput(form);
    EXPECT_FALSE(form.OkEnabled);

    SetSearchCheck(form, C::MapName, false);
    EXPECT_TRUE(form.OkEnabled) << "a disabled empty text does not count";
    SetSearchCheck(form, C::GameType, false);
    EXPECT_FALSE(form.OkEnabled) << "nothing checked";
    // Both boxes are off again and CheckedCount is back at 0, since each real toggle adds or
    // subtracts exactly one.
    EXPECT_EQ(form.CheckedCount, 0);
}

TEST(SearchForm, EachTextBlocksOkOnlyWhileItsBoxIsChecked) {
    struct Case {
        C box;
        // A pointer to member lets one loop pair each text field with the box that governs it;
        // VersionText belongs to the Platform box.
        std::string TSearchFormState::*text;
    };
    for (const Case c : {Case{C::MapName, &TSearchFormState::MapNameText},
                         Case{C::Platform, &TSearchFormState::VersionText},
                         Case{C::Comments, &TSearchFormState::CommentsText},
                         Case{C::Player, &TSearchFormState::PlayerNameText}}) {
        TSearchFormState form;
        // Rating has no text, so checking it first leaves the text under test as the only thing
        // that can keep OK off.
        SetSearchCheck(form, C::Rating, true);
        form.*c.text = "";
        SetSearchCheck(form, c.box, true);
        EXPECT_FALSE(form.OkEnabled) << static_cast<int>(c.box);
        form.*c.text = "1.08";
        ValidateSearchInput(form);
        EXPECT_TRUE(form.OkEnabled) << static_cast<int>(c.box);
    }
}

TEST(SearchForm, SettingABoxToItsStateClicksNothing) {
    TSearchFormState form;
    // Setting a box to the state it already has must not count as a toggle; otherwise this false
    // would drive CheckedCount to -1 and the repeated true below would make it 2.
    SetSearchCheck(form, C::Player, false);
    EXPECT_EQ(form.CheckedCount, 0);
    SetSearchCheck(form, C::Player, true);
    SetSearchCheck(form, C::Player, true);
    EXPECT_EQ(form.CheckedCount, 1);
    EXPECT_TRUE(form.IsEnabled(C::Player));
}

TEST(SearchForm, CopyInChecksActiveCriteriaThroughTheirHandlers) {
    TReplaySearchRec rec;
    rec.UseRating = true;
    rec.UseLength = true;
    rec.UsePlayer = true;
    rec.PlayerName = "bob";
    rec.PlayerTeam = kWinnerTeam;
    rec.Platform = {false, "1.08"};
    // Only the three criteria whose Use flags are set get checked; the other values are still
    // copied in and shown disabled.
    const TSearchFormState form = OpenedWith(rec);
    EXPECT_EQ(form.CheckedCount, 3);
    // Rating and length have no text and the player name "bob" is non-empty, so nothing blocks OK.
    EXPECT_TRUE(form.OkEnabled);
    for (C c : {C::Rating, C::Length, C::Player}) EXPECT_TRUE(form.IsEnabled(c));
    for (C c : {C::GameType, C::MapName, C::Platform, C::Comments}) {
        EXPECT_FALSE(form.IsChecked(c));
        EXPECT_FALSE(form.IsEnabled(c));
    }
    // Platform {false, "1.08"} selects item 0 even though its box is unchecked.
    EXPECT_EQ(form.PlatformItem, 0);
    EXPECT_EQ(form.VersionText, "1.08") << "unchecked values are shown, disabled";
    EXPECT_EQ(form.PlayerTeamItem, 1);
}

TEST(SearchForm, CopyBackStoresCheckedCriteriaAndKeepsUncheckedValues) {
    TReplaySearchRec rec;
    rec.UseMapName = true;
    rec.MapName = "temple";
    rec.Comments = "old comments";
    TSearchFormState form = OpenedWith(rec);

    // Map name was opened checked and is now unchecked, so the texts typed after this must not
    // reach the record.
    SetSearchCheck(form, C::MapName, false);
    form.MapNameText = "changed while unchecked";
    form.CommentsText = "changed while unchecked";
    SetSearchCheck(form, C::Platform, true);
    form.PlatformItem = 0;
    form.VersionText = "SOACraft";
    SetSearchCheck(form, C::Rating, true);
    // The mode constants are used directly as combo item indices, so item and stored mode share
    // one numbering.
    form.RatingModeItem = kAtMost;
    form.RatingItem = 5;
    SetSearchCheck(form, C::Length, true);
    form.LengthModeItem = kEquals;
    form.LengthValue = 1.0 / 32;
    // Copies back only what is checked: platform, rating and length overwrite the record, while
    // map name and comments keep what the record held.
    CopyCheckedBack(form, rec);

    EXPECT_FALSE(rec.UseMapName);
    EXPECT_EQ(rec.MapName, "temple");
    EXPECT_FALSE(rec.UseComments);
    EXPECT_EQ(rec.Comments, "old comments");
    EXPECT_TRUE(rec.UsePlatform);
    EXPECT_EQ(rec.Platform, (TPlatform{false, "SOACraft"})) << "\"Starcraft\" stores false";
    EXPECT_TRUE(rec.UseRating);
    EXPECT_EQ(rec.RatingMode, kAtMost);
    EXPECT_EQ(rec.Rating, 5);
    EXPECT_TRUE(rec.UseLength);
    EXPECT_EQ(rec.LengthMode, kEquals);
    EXPECT_EQ(rec.Length, 1.0 / 32);
}

TEST(SearchForm, EveryCriterionCheckedSurvivesARoundTrip) {
    TReplaySearchRec rec;
    // Every Use flag is set, so CopyCheckedBack has to write every field; starting back from a
    // default record means a field left uncopied shows up as a difference.
    rec.UseGameType = rec.UseMapName = rec.UsePlatform = rec.UseComments = true;
    rec.UseRating = rec.UseLength = rec.UsePlayer = true;
    rec.GameType = 2;
    rec.MapName = "Lost";
    rec.Platform = {true, "1.08 alpha"};
    rec.Comments = "GG";
    rec.Rating = 7;
    rec.RatingMode = kEquals;
    rec.Length = 1.0 / 24;
    rec.LengthMode = kAtMost;
    // Blanks around the player name survive the round trip, so no step trims it.
    rec.PlayerName = " x ";
    rec.PlayerTeam = kDefeatedTeam;
    TReplaySearchRec back;
    CopyCheckedBack(OpenedWith(rec), back);
    EXPECT_EQ(back, rec);
}

}  // namespace
}  // namespace tallowin
