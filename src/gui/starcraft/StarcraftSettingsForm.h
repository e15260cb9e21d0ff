#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "catalogue/CodePage.h"
#include "catalogue/ReplayEntry.h"
#include "catalogue/WatchSettings.h"
#include "desktop/Prompter.h"
#include "starcraft/VersionValue.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;

namespace tallowin {

class ColorGrid;
class VersionsBox;
class WatchFoldersBox;

// What the settings dialog takes from the main window.
struct StarcraftSettings {
    std::string CatalogueFile;  // where the versions are read from
    std::string SCPath;         // where the browse dialogs start when a field is empty
    TColor StartColor = 0;
    TColor EndColor = 0;
    bool ReadReplayFacts = false;
    WatchSettings Watch{};
    // The replay folders offered for watching while none has been chosen.
    std::vector<std::string> OfferedWatchFolders{};
    CodePageNumber CodePage = kWesternCodePage;  // the one texts are read in now
    bool WriteInCodePage = false;
    WatchReplaySettings WatchReplay{};
};

struct RatingColors {
    TColor Start = 0;
    TColor End = 0;
};

// What OK gives back to the main window.
struct OtherOptions {
    RatingColors Colors;
    bool ReadReplayFacts = false;
    WatchSettings Watch{};
    CodePageNumber CodePage = kWesternCodePage;
    bool WriteInCodePage = false;
    // What was added, changed and removed in the list of versions.
    VersionChanges Versions{};
    WatchReplaySettings WatchReplay{};
};

// Stores what OK chose (the main window writes it, once, and shows any error); false keeps the
// dialog open with the choices as they are.
using StoreSettingsChoices = std::function<bool(const OtherOptions&)>;

// A push button with a drop-down arrow that keeps the colour picked for it. Its menu is
// dropped by the dialog, which shares one menu between both colour buttons.
class ColorButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    TColor PickedColor = 0;
    int PickedCell = -1;  // the cell of the colour menu last picked for this button, -1 none

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The StarCraft versions (read from the catalogue file), the two rating colours, whether replay
// files are read, how older texts read and the watched folders. Nothing is written before OK,
// and then all at once by `store`; Cancel leaves everything as it was.
class TStarcraftSettingsForm final : public QDialog {
    Q_OBJECT

public:
    TStarcraftSettingsForm(StarcraftSettings settings, Prompter& prompter,
                           StoreSettingsChoices store = {}, QWidget* parent = nullptr);

    VersionsBox* VersionBox = nullptr;
    ColorButton* StartColorBtn = nullptr;
    ColorButton* EndColorBtn = nullptr;
    QCheckBox* ReadReplayFactsCheck = nullptr;
    WatchFoldersBox* WatchBox = nullptr;
    QComboBox* CodePageCombo = nullptr;
    QCheckBox* WriteInCodePageCheck = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMenu* FormatBackground = nullptr;
    ColorGrid* BackgroundColor = nullptr;
    QAction* MoreColorsBtn = nullptr;

    // Drops the colour menu under `button`; what is picked there goes to that button.
    void DropFormatBackground(ColorButton* button);
    void FormatBackgroundPopup();
    // One handler serves every cell of the colour grid; `cell` is the one clicked.
    void BackgroundColorClick(int cell);
    void MoreColorsBtnClick();
    void OKBtnClick();

    // The button whose colour the menu picks (the one that dropped it last).
    ColorButton* MenuOwner() const { return menuOwner_; }
    RatingColors Colors() const;
    OtherOptions Options() const;
    CodePageNumber ChosenCodePage() const;

private:
    void BuildControls();
    void FormCreate();

    StarcraftSettings settings_;
    Prompter& prompter_;
    StoreSettingsChoices store_;
    ColorButton* menuOwner_ = nullptr;
};

// Shows the settings dialog modally; true when it ended with OK, after `store` took the choices.
bool RunSettingsDialog(const StarcraftSettings& settings, Prompter& prompter,
                       const StoreSettingsChoices& store, QWidget* parent);

}  // namespace tallowin
