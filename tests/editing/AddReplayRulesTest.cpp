/*
 * Checks the Add Replay dialog's pure rules. One part is how the game type item picks which extra
 * player rows are shown and the heights that follow. The other is when OK may be enabled, given
 * the file name and the player edits. Dialog builds the inputs the way the dialog would after a
 * game type change, so the OK checks exercise LayoutForGameType and AddReplayOkEnabled together.
 */
#include "editing/AddReplayRules.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tallowin {
namespace {

// Each step of the index adds 32 to all three heights. The form stays 202 and the buttons 145
// below the bevel height: index 1 gives 94, 296 and 239.
TEST(GameTypeLayout, RowsAndHeightsForEveryItemIndex) {
    const struct {
        int index;
        std::array<bool, 3> rows;
        int bevel, form, buttons;
    } cases[] = {
        {-1, {false, false, false}, 30, 232, 175}, {0, {false, false, false}, 62, 264, 207},
        {1, {true, false, false}, 94, 296, 239},   {2, {true, true, false}, 126, 328, 271},
        {3, {true, true, true}, 158, 360, 303},
    };
    for (const auto& c : cases) {
        const GameTypeLayout layout = LayoutForGameType(c.index);
        EXPECT_EQ(layout.RowShown, c.rows) << c.index;
        EXPECT_EQ(layout.BevelHeight, c.bevel) << c.index;
        EXPECT_EQ(layout.FormHeight, c.form) << c.index;
        EXPECT_EQ(layout.ButtonsTop, c.buttons) << c.index;
    }
    EXPECT_EQ(ButtonsTopFor(kMultiplePropertiesHeight), 165);
}

// The dialog's player edits after GameTypeComboChange, holding the given names.
AddReplayInputs Dialog(int gameType, const char* file,
                       std::initializer_list<std::pair<int, const char*>> names) {
    AddReplayInputs in;
    in.FileName.Text = file;
    const GameTypeLayout layout = LayoutForGameType(gameType);
    // Layout row r (2 to 4) governs winner edit r and loser edit r+4, held at Players[r-1] and
    // Players[r+3]. Edits 1 and 5 keep their default visibility.
    for (int row = 2; row <= 4; ++row) {
        in.Players[row - 1].Visible = layout.RowShown[row - 2];
        in.Players[row + 3].Visible = layout.RowShown[row - 2];
    }
    // Edit numbers are one-based, so edit 5, the first loser, lands in Players[4].
    for (const auto& [edit, name] : names) in.Players[edit - 1].Text = name;
    return in;
}

TEST(AddReplayOk, OneOnOneNeedsTheFileAndBothFirstPlayers) {
    EXPECT_TRUE(AddReplayOkEnabled(Dialog(0, "a.rep", {{1, "A"}, {5, "B"}})));
    EXPECT_FALSE(AddReplayOkEnabled(Dialog(0, "", {{1, "A"}, {5, "B"}})));
    EXPECT_FALSE(AddReplayOkEnabled(Dialog(0, "a.rep", {{1, "A"}})));
    EXPECT_TRUE(AddReplayOkEnabled(Dialog(0, "a.rep", {{1, " "}, {5, " "}})))
        << "a name of one space counts";
}

TEST(AddReplayOk, HiddenRowsKeepTheirNamesAndNoLongerCount) {
    const std::initializer_list<std::pair<int, const char*>> twoEach = {
        {1, "A"}, {2, "B"}, {5, "C"}, {6, "D"}};
    // With item 3 every row shows, so edits 3, 4, 7 and 8 lack names. Item 1 hides them, and their
    // text stops counting though it is still there.
    EXPECT_FALSE(AddReplayOkEnabled(Dialog(3, "a.rep", twoEach)));
    EXPECT_TRUE(AddReplayOkEnabled(Dialog(1, "a.rep", twoEach)));
    EXPECT_TRUE(AddReplayOkEnabled(
        Dialog(3, "a.rep",
               {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}, {7, "G"}, {8, "H"}})));
}

TEST(AddReplayOk, FileCountsWhenHiddenOrDisabledButPlayersOnlyWhenHidden) {
    AddReplayInputs in = Dialog(-1, "", {});
    // Item -1 shows no extra rows. Hiding edits 1 and 5 and the file as well leaves nothing to
    // require, so OK is enabled.
    in.Players[0].Visible = false;
    in.Players[4].Visible = false;
    in.FileName.Visible = false;
    EXPECT_TRUE(AddReplayOkEnabled(in)) << "several-entries variant";

    // The second value is visibility and the third is what the messages call enabled. A visible
    // but disabled empty file name is accepted; an enabled one is not.
    in.FileName = {"", true, false};
    EXPECT_TRUE(AddReplayOkEnabled(in));
    in.FileName = {"", true, true};
    EXPECT_FALSE(AddReplayOkEnabled(in));

    in.FileName = {"a.rep", true, true};
    in.Players[0] = {"", true, false};
    EXPECT_FALSE(AddReplayOkEnabled(in)) << "a disabled player edit still needs a name";
}

}  // namespace
}  // namespace tallowin
