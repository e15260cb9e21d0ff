#pragma once

#include <QDialog>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CodePage.h"
#include "catalogue/FileIo.h"
#include "catalogue/ReplayEntry.h"
#include "catalogue/WatchSettings.h"
#include "platform/Prompter.h"
#include "starcraft/VersionValue.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolButton;

namespace tallowin {

class ColorGrid;
class WatchFoldersBox;

// What the settings dialog takes from the main window.
struct StarcraftSettings {
    std::string CatalogueFile;  // where the versions and the colours are kept
    std::string SCPath;         // where the browse dialogs start when a field is empty
    TColor StartColor = 0;
    TColor EndColor = 0;
    bool ReadReplayFacts = false;
    WatchSettings Watch{};
    // The replay folders offered for watching while none has been chosen.
    std::vector<std::string> OfferedWatchFolders{};
    CodePageNumber CodePage = kWesternCodePage;        // the one texts are read in now
    CodePageNumber LocaleCodePage = kWesternCodePage;  // the one not stored, being the default
    bool WriteInCodePage = false;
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
};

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

// The StarCraft versions (kept in the catalogue file and written the moment they change), the
// two rating colours, whether replay files are read and how older texts read (written on OK).
class TStarcraftSettingsForm final : public QDialog {
    Q_OBJECT

public:
    TStarcraftSettingsForm(StarcraftSettings settings, Prompter& prompter, AtomicFileWriter& writer,
                           QWidget* parent = nullptr);

    QListWidget* VersionsList = nullptr;
    QLineEdit* FolderEdit = nullptr;
    QToolButton* FolderBrowseBtn = nullptr;
    QLineEdit* RegFileEdit = nullptr;
    QToolButton* FileBrowseBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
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

    void VersionsListClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void FolderBrowseBtnClick();
    void FileBrowseBtnClick();
    // Backspace and Delete empty the read-only field; true when the key was taken.
    bool FolderEditKeyDown(QLineEdit* field, int key);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormCreate();
    int SelectedRow() const;
    // Stores the selected version as `location`; false (after the error box) when the write
    // failed.
    bool StoreSelected(const VersionLocation& location);
    void ShowWriteError(const std::exception& error);

    StarcraftSettings settings_;
    Prompter& prompter_;
    AtomicFileWriter& writer_;
    // The version names as the file holds them, row by row of VersionsList.
    std::vector<std::string> names_;
    // The selected version as last read from the file.
    VersionLocation shown_;
    ColorButton* menuOwner_ = nullptr;
};

// Shows the settings dialog modally; the chosen options when it ended with OK.
std::optional<OtherOptions> RunSettingsDialog(const StarcraftSettings& settings, Prompter& prompter,
                                              AtomicFileWriter& writer, QWidget* parent);

}  // namespace tallowin
