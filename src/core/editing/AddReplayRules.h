#pragma once

#include <array>
#include <string>

namespace tallowin {

inline constexpr int kPlayerEdits = 8;  // PlayerEdit1..4 victorious, PlayerEdit5..8 defeated
// Player rows stand this many pixels apart; each row shown adds as much to the window.
inline constexpr int kRowPitch = 32;

// What GameTypeComboChange derives from the game type item index (-1: no game type).
struct GameTypeLayout {
    std::array<bool, 3> RowShown{};  // player rows 2, 3 and 4; row 1 is never changed here
    int BevelHeight = 0;
    int FormHeight = 0;  // the whole window, frame included
};

GameTypeLayout LayoutForGameType(int itemIndex);

// OK and Cancel sit this far above the window's height.
int ButtonsTopFor(int formHeight);

// Window height of the several-entries variant, whose game type has no item: the shared
// fields and, below them, the line saying which of them OK writes.
inline constexpr int kMultiplePropertiesHeight = 222;

struct TextControlState {
    std::string Text;
    bool Visible = true;  // the control's own visibility, not its parent's
    bool Enabled = true;
};

// The controls that ValidateInput looks at.
struct AddReplayInputs {
    TextControlState FileName;
    std::array<TextControlState, kPlayerEdits> Players;
};

// Whether OK may be pressed: the file name and every player edit are filled (a blank counts),
// hidden, or, for the file name only, disabled. The OK hint shows exactly while this is false.
bool AddReplayOkEnabled(const AddReplayInputs& inputs);

}  // namespace tallowin
