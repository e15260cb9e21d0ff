/*
 * Works out the Add replay dialog's layout for a game type item and whether its OK button is
 * enabled. The form and bevel grow by kRowPitch for each item index.
 */
#include "editing/AddReplayRules.h"

#include <algorithm>

namespace tallowin {

namespace {
constexpr int kBaseFormHeight = 264;
constexpr int kBaseBevelHeight = 62;
constexpr int kButtonsAboveBottom = 57;

// Whether player row 2, 3 or 4 is shown for the game type item index.
bool PlayerRowShown(int row, int itemIndex) {
    switch (row) {
        case 2:
            // Row 4 needs exactly index 3, so an index above 3 shows rows 2 and 3 but not row 4.
            return itemIndex > 0;
        case 3:
            return itemIndex > 1;
        case 4:
            return itemIndex == 3;
        default:
            return false;
    }
}

}  // namespace

int ButtonsTopFor(int formHeight) { return formHeight - kButtonsAboveBottom; }

GameTypeLayout LayoutForGameType(int itemIndex) {
    GameTypeLayout layout;
    for (int row = 2; row <= 4; ++row) layout.RowShown[row - 2] = PlayerRowShown(row, itemIndex);
    // Index 2 (3X3), for example, gives a bevel of 62 + 2 × kRowPitch and a form of 264 + 2 ×
    // kRowPitch.
    layout.BevelHeight = kBaseBevelHeight + kRowPitch * itemIndex;
    layout.FormHeight = kBaseFormHeight + kRowPitch * itemIndex;
    return layout;
}

bool AddReplayOkEnabled(const AddReplayInputs& inputs) {
    const auto& file = inputs.FileName;
    // A file box that is hidden or disabled counts as filled; a player box needs text only while
    // it is visible.
    const bool fileOk = !file.Text.empty() || !file.Visible || !file.Enabled;
    return fileOk &&
           std::all_of(inputs.Players.begin(), inputs.Players.end(),
                       [](const TextControlState& p) { return !p.Text.empty() || !p.Visible; });
}

}  // namespace tallowin
