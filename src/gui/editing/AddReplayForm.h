#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ReplayEntry.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace tallowin {

class MapNameList;
class Prompter;
class SeveralEntriesEdit;
class TextCodec;
namespace replay {
struct GameFacts;
}

// The dialog in which the user states the facts of one game. It never touches the catalogue:
// the caller prepares it for one of its three uses, shows it and, on OK, reads it into entries.
class TAddReplayForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 536;
    // The window heights below count a classic title bar and borders; the client area is
    // that much lower.
    static constexpr int kFrameHeight = 26;

    // Offers the names of `maps`, and asks it for a fresh walk whose names the list then takes;
    // Browse starts below its StarCraft folder.
    TAddReplayForm(MapNameList& maps, Prompter& prompter, QWidget* parent = nullptr);
    ~TAddReplayForm() override;

    // The three uses. Each sets the controls, derives the layout and the OK state.
    void PrepareAdd();
    void PrepareEntry(const TReplayEntry& entry);  // "Replay Properties"
    // "Multiple Replay Properties": a field shows the entries' value when they all agree and
    // stays blank otherwise. Only the fields the user then changes are written.
    void PrepareMultiple(const std::vector<const TReplayEntry*>& entries);

    // Every field the dialog holds (all of it but FileDate and FileSize), all eight slots
    // whether shown or not.
    void ReadEntry(TReplayEntry& entry) const;
    // The shared fields the user changed in the several-entries use, and nothing else.
    void ReadChanged(TReplayEntry& entry) const;
    // SeveralEntriesEdit::Field flags of the fields changed since PrepareMultiple.
    unsigned ChangedFields() const;

    // Handlers.
    void GameTypeComboChange();
    void ValidateInput();
    // One handler serves all eight race buttons, named after the first; `button` is the one
    // clicked. It opens the race menu for that slot.
    void RaceBtn1Click(QToolButton* button);
    // One handler serves the three items of the race menu, named after the Zerg item; `item`
    // is the race chosen, for the slot whose button opened the menu.
    void ZergMIClick(QAction* item);
    void RaceMenuMenuClose();
    // One handler serves the eleven items of the rating menu (0 to 10), named after the
    // "10" item; `item` is the rating chosen.
    void Rating10MIClick(QAction* item);
    void BrowseFileBtnClick();
    // Fills the game type, both teams with their races, the length, the map and the platform
    // from the chosen replay file; a file that cannot be read changes nothing and says why.
    void ReadReplayBtnClick();
    // Exchanges the victorious and the defeated players with their races, for a winner the
    // replay got wrong.
    void SwapTeamsBtnClick();

    // Whether choosing a file with Browse reads its facts at once.
    void SetReadFactsOnBrowse(bool on) { readFactsOnBrowse_ = on; }
    // How the entries' texts read and how edited ones are written (the main window's); before
    // the dialog is prepared. Without it texts that are not UTF-8 read as Western 1252.
    void SetTextCodec(TextCodec& codec) { codec_ = &codec; }

    // The window height, frame included, and OK and Cancel 57 pixels above it.
    int FormHeight() const { return formHeight_; }
    void SetFormHeight(int height);

    std::string FileName() const { return fileName_; }
    void SetFileName(std::string bytes);
    // Race code of player slot 1..8 (the picture of its race button).
    int Race(int slot) const;
    void SetRace(int slot, int race);
    int Rating() const { return ratingTag_; }
    // The replays folder where the browse dialog starts.
    QString ReplaysFolder() const;

    QLabel* Label1 = nullptr;
    QLineEdit* FileNameEdit = nullptr;
    QPushButton* BrowseFileBtn = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* GameTypeCombo = nullptr;
    QLabel* Label5 = nullptr;
    QTimeEdit* GameLengthEdit = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* MapNameEdit = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* SCPlatFormCombo1 = nullptr;
    QComboBox* SCPlatFormCombo2 = nullptr;
    QToolButton* RatingBtn = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* CommentsEdit = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Bevel1 = nullptr;
    QToolButton* RaceBtn1 = nullptr;
    QToolButton* RaceBtn2 = nullptr;
    QToolButton* RaceBtn3 = nullptr;
    QToolButton* RaceBtn4 = nullptr;
    QToolButton* RaceBtn5 = nullptr;
    QToolButton* RaceBtn6 = nullptr;
    QToolButton* RaceBtn7 = nullptr;
    QToolButton* RaceBtn8 = nullptr;
    QLineEdit* PlayerEdit1 = nullptr;
    QLineEdit* PlayerEdit2 = nullptr;
    QLineEdit* PlayerEdit3 = nullptr;
    QLineEdit* PlayerEdit4 = nullptr;
    QLineEdit* PlayerEdit5 = nullptr;
    QLineEdit* PlayerEdit6 = nullptr;
    QLineEdit* PlayerEdit7 = nullptr;
    QLineEdit* PlayerEdit8 = nullptr;
    // Several-entries use only: which fields OK writes.
    QLabel* ChangedFieldsLabel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ReadReplayBtn = nullptr;
    QPushButton* SwapTeamsBtn = nullptr;
    QMenu* RaceMenu = nullptr;
    QAction* ProtossMI = nullptr;
    QAction* TerranMI = nullptr;
    QAction* ZergMI = nullptr;
    QMenu* RatingMenu = nullptr;
    std::array<QAction*, 11> RatingMI{};  // Rating00MI to Rating10MI; the index is the tag

    // The race button whose menu is open.
    QToolButton* ActiveRaceBtn = nullptr;

    // Player slot k (1..8) of the controls: 1 to 4 the victorious team, 5 to 8 the defeated.
    QToolButton* RaceBtn(int slot) const { return raceBtns_[static_cast<std::size_t>(slot - 1)]; }
    QLineEdit* PlayerEdit(int slot) const {
        return playerEdits_[static_cast<std::size_t>(slot - 1)];
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The several-entries use shows and reads the shared fields as this dialog does.
    friend class SeveralEntriesEdit;

    void BuildControls();
    void BuildMenus();
    void PlaceControls();
    void FormCreate();
    // The map names of maps_ in the list, the text of the field left as it is.
    void ShowMapNames();
    std::string MapBytes() const;
    // The five shared fields from the dialog.
    void ReadShared(TReplayEntry& entry) const;
    void ShowGameFacts(const replay::GameFacts& game);
    // The stored rating on the rating button; one outside 0 to 10 as its number, kept.
    void ShowRating(int rating);

    MapNameList& maps_;
    std::string scPath_;
    Prompter& prompter_;
    std::array<QToolButton*, kTeamSlots * 2> raceBtns_{};
    std::array<QLineEdit*, kTeamSlots * 2> playerEdits_{};
    std::array<int, kTeamSlots * 2> races_{};
    QActionGroup* raceGroup_ = nullptr;
    QActionGroup* ratingGroup_ = nullptr;
    int ratingTag_ = 0;
    int formHeight_ = 0;
    std::string fileName_;
    bool readFactsOnBrowse_ = false;
    SeveralEntriesEdit* several_ = nullptr;  // the several-entries use only
    // What the controls were filled with, so that text the user left alone keeps its bytes.
    TReplayEntry shown_;
    std::unique_ptr<TextCodec> ownCodec_;
    TextCodec* codec_ = nullptr;
};

}  // namespace tallowin
