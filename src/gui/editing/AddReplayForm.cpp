/*
 * Dialog for one replay's entry in three uses. A caller picks one of PrepareAdd (a new replay),
 * PrepareEntry (one entry's properties) or PrepareMultiple (several entries at once) before
 * running it, and afterwards reads the result back with ReadEntry, or with ChangedFields and
 * ReadChanged. Eight player slots are numbered from 1: slots 1 to 4 are the victorious team on the
 * left and slots 5 to 8 the defeated team on the right. shown_ keeps the bytes the dialog started
 * from, so that codec_ can return a field's original bytes when its text was not edited. The game
 * type decides which player rows show and how tall the window is, and ValidateInput enables OK
 * only when the visible fields allow it.
 */
#include "editing/AddReplayForm.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "catalogue/DateTime.h"
#include "desktop/Prompter.h"
#include "editing/AddReplayRules.h"
#include "editing/FileNameRules.h"
#include "editing/MapNameList.h"
#include "editing/SeveralEntriesEdit.h"
#include "games/GameFactsReading.h"
#include "platform/FolderWalk.h"
#include "view/ImageList.h"
#include "view/QtText.h"
#include "view/QtTime.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Fixed pixel positions: the first player row starts 20 pixels below the row that holds the team
// labels.
constexpr int kFirstPlayerRowTop = 156;
constexpr int kTeamRowTop = 136;
constexpr int kRaceBtnSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kReadReplayBtnWidth = 112;
constexpr int kSwapTeamsBtnWidth = 96;
constexpr const char* kDefaultMap = "The Lost Temple";
constexpr const char* kOkHint = "You have to fill in the highlighted fields";
constexpr const char* kRatingPrefix = "Rating: ";

// Turns the program's byte strings into text for the widgets.
QString Q(std::string_view text) { return ToQString(text); }

QLabel* MakeLabel(const char* text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

}  // namespace

// The StarCraft folder is taken from the map list once, when the dialog is built; ReplaysFolder
// starts from it.
TAddReplayForm::TAddReplayForm(MapNameList& maps, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      maps_(maps),
      scPath_(maps.StarCraftFolder()),
      prompter_(prompter),
      ownCodec_(std::make_unique<TextCodec>()),
      codec_(ownCodec_.get()) {
    setWindowTitle(QStringLiteral("Add Replay"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // This makes MapBytes return the default map's bytes as long as the field still shows the
    // default name.
    shown_.Map = kDefaultMap;
    BuildControls();
    BuildMenus();
    PlaceControls();
    // Until a Prepare method picks a game type, the window has the height of the layout for "no
    // game type".
    SetFormHeight(LayoutForGameType(-1).FormHeight);
    FormCreate();
}

TAddReplayForm::~TAddReplayForm() = default;

void TAddReplayForm::BuildControls() {
    Label1 = MakeLabel("Replay File: ", this, true);
    FileNameEdit = new QLineEdit(this);
    // Only Browse sets the file: the field neither takes the focus nor looks like an edit.
    FileNameEdit->setReadOnly(true);
    FileNameEdit->setFocusPolicy(Qt::NoFocus);
    FileNameEdit->setCursor(Qt::ArrowCursor);
    QPalette readOnlyLook = FileNameEdit->palette();
    // Painting the base in the window colour makes the field look like a label, so nobody tries to
    // type into it.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        readOnlyLook.setColor(group, QPalette::Base, readOnlyLook.color(group, QPalette::Window));
    FileNameEdit->setPalette(readOnlyLook);
    BrowseFileBtn = new QPushButton(QStringLiteral("Browse"), this);

    Label2 = MakeLabel("Game Type:", this);
    GameTypeCombo = new QComboBox(this);
    for (std::string_view item : kGameTypeItems) GameTypeCombo->addItem(Q(item));
    // No game type is picked until a Prepare method sets one.
    GameTypeCombo->setCurrentIndex(-1);
    Label5 = MakeLabel("Replay Length:", this);
    GameLengthEdit = new QTimeEdit(this);
    // A length, not a time of day: "0:38:44" under any clock, in plain digits.
    GameLengthEdit->setLocale(QLocale::c());
    GameLengthEdit->setDisplayFormat(QStringLiteral("H:mm:ss"));
    GameLengthEdit->setTime(QTime(0, 30, 0));
    Label6 = MakeLabel("Map Name:", this);
    MapNameEdit = new QComboBox(this);
    MapNameEdit->setEditable(true);
    // Names typed into the field never join the list of map names.
    MapNameEdit->setInsertPolicy(QComboBox::NoInsert);

    Label7 = MakeLabel("Platform:", this);
    SCPlatFormCombo1 = new QComboBox(this);
    for (std::string_view item : kPlatformItems) SCPlatFormCombo1->addItem(Q(item));
    SCPlatFormCombo1->setCurrentIndex(-1);
    SCPlatFormCombo2 = new QComboBox(this);
    SCPlatFormCombo2->setEditable(true);
    SCPlatFormCombo2->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view item : kVersionItems) SCPlatFormCombo2->addItem(Q(item));
    SCPlatFormCombo2->setCurrentIndex(-1);
    // With no item current, the edit text is cleared as well, so the field starts empty.
    SCPlatFormCombo2->setEditText(QString());
    RatingBtn = new QToolButton(this);
    RatingBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    RatingBtn->setText(QString::fromLatin1(kRatingPrefix) + Q(kRatingCaptions[0]));

    Label8 = MakeLabel("Comments:", this);
    CommentsEdit = new QLineEdit(this);

    Label3 = MakeLabel("Victorious Team", this, true);
    Label4 = MakeLabel("Defeated Team", this, true);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    // Pointers to the named members, so one loop fills both the named fields and the slot-indexed
    // arrays.
    QToolButton** race[] = {&RaceBtn1, &RaceBtn2, &RaceBtn3, &RaceBtn4,
                            &RaceBtn5, &RaceBtn6, &RaceBtn7, &RaceBtn8};
    QLineEdit** player[] = {&PlayerEdit1, &PlayerEdit2, &PlayerEdit3, &PlayerEdit4,
                            &PlayerEdit5, &PlayerEdit6, &PlayerEdit7, &PlayerEdit8};
    for (std::size_t i = 0; i < raceBtns_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setIconSize(QSize(ImageList::kSize, ImageList::kSize));
        button->setIcon(IL().Icon(kProtoss));
        *race[i] = raceBtns_[i] = button;
        *player[i] = playerEdits_[i] = new QLineEdit(this);
        // The button itself is captured, so one handler serves all eight buttons and finds the
        // slot from it.
        connect(button, &QToolButton::clicked, this, [this, button] { RaceBtn1Click(button); });
        connect(playerEdits_[i], &QLineEdit::textChanged, this, &TAddReplayForm::ValidateInput);
    }

    ChangedFieldsLabel = new QLabel(this);
    ChangedFieldsLabel->hide();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // Two buttons beyond OK and Cancel: reading the facts from the replay spares the typing,
    // and the winner a replay reports is a guess, so the teams can be swapped when it is wrong.
    ReadReplayBtn = new QPushButton(QStringLiteral("Read from replay"), this);
    ReadReplayBtn->setEnabled(false);
    SwapTeamsBtn = new QPushButton(QStringLiteral("Swap teams"), this);
    // Enter keeps pressing OK alone, wherever the focus is.
    ReadReplayBtn->setAutoDefault(false);
    SwapTeamsBtn->setAutoDefault(false);

    connect(FileNameEdit, &QLineEdit::textChanged, this, &TAddReplayForm::ValidateInput);
    connect(BrowseFileBtn, &QPushButton::clicked, this, &TAddReplayForm::BrowseFileBtnClick);
    // Reading from the replay needs a file, so the button follows the field's text.
    connect(FileNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { ReadReplayBtn->setEnabled(!text.isEmpty()); });
    connect(ReadReplayBtn, &QPushButton::clicked, this, &TAddReplayForm::ReadReplayBtnClick);
    connect(SwapTeamsBtn, &QPushButton::clicked, this, &TAddReplayForm::SwapTeamsBtnClick);
    // Every change of game type resizes the window and checks the fields again.
    connect(GameTypeCombo, &QComboBox::currentIndexChanged, this,
            &TAddReplayForm::GameTypeComboChange);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddReplayForm::BuildMenus() {
    RaceMenu = new QMenu(this);
    raceGroup_ = new QActionGroup(RaceMenu);
    // With ExclusiveOptional, no item need be checked, which is how a race code outside the table
    // is shown.
    raceGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction** items[] = {&ProtossMI, &TerranMI, &ZergMI};
    // The race code is used as an index both here and in RaceBtn1Click (actions()[race]), so the
    // codes from kProtoss to kZerg must start at zero and follow the order of the items.
    for (int race = kProtoss; race <= kZerg; ++race) {
        QAction* item = RaceMenu->addAction(IL().Icon(race), Q(kRaceNames[race]));
        item->setCheckable(true);
        item->setData(race);
        raceGroup_->addAction(item);
        *items[race] = item;
    }
    // One handler serves the menu for whichever race button opened it; ActiveRaceBtn tells which
    // one.
    connect(RaceMenu, &QMenu::triggered, this, &TAddReplayForm::ZergMIClick);
    // A menu hides before it reports the chosen item; the item must be handled first.
    connect(RaceMenu, &QMenu::aboutToHide, this, &TAddReplayForm::RaceMenuMenuClose,
            Qt::QueuedConnection);

    RatingMenu = new QMenu(this);
    ratingGroup_ = new QActionGroup(RatingMenu);
    ratingGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Each item carries its rating as data, and that number is what ReadShared stores.
    for (std::size_t rating = 0; rating < RatingMI.size(); ++rating) {
        QAction* item = RatingMenu->addAction(Q(kRatingCaptions[rating]));
        item->setCheckable(true);
        item->setData(static_cast<int>(rating));
        ratingGroup_->addAction(item);
        RatingMI[rating] = item;
    }
    connect(RatingMenu, &QMenu::triggered, this, &TAddReplayForm::Rating10MIClick);
    // popup does not block: the choice arrives later, through triggered.
    connect(RatingBtn, &QToolButton::clicked, this,
            [this] { RatingMenu->popup(RatingBtn->mapToGlobal(RatingBtn->rect().bottomLeft())); });
}

void TAddReplayForm::PlaceControls() {
    const int w = kClientWidth;
    Label1->setGeometry(8, 12, 84, 17);
    FileNameEdit->setGeometry(92, 8, 348, 24);
    BrowseFileBtn->setGeometry(448, 7, kButtonWidth, 26);

    Label2->setGeometry(8, 44, 72, 17);
    GameTypeCombo->setGeometry(80, 40, 64, 24);
    Label5->setGeometry(154, 44, 92, 17);
    GameLengthEdit->setGeometry(246, 40, 76, 24);
    Label6->setGeometry(332, 44, 70, 17);
    // These fields reach to 8 pixels short of the right edge.
    MapNameEdit->setGeometry(402, 40, w - 8 - 402, 24);

    Label7->setGeometry(8, 76, 72, 17);
    SCPlatFormCombo1->setGeometry(80, 72, 160, 24);
    SCPlatFormCombo2->setGeometry(246, 72, 96, 24);
    RatingBtn->setGeometry(350, 71, w - 8 - 350, 26);

    Label8->setGeometry(8, 108, 72, 17);
    CommentsEdit->setGeometry(80, 104, w - 8 - 80, 24);

    const int half = w / 2;
    Label3->setGeometry(8, kTeamRowTop, half - 16, 17);
    Label4->setGeometry(half + 10, kTeamRowTop, half - 18, 17);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The bevel starts at the full height of the team area, that of game type 0;
    // GameTypeComboChange shrinks it later.
    Bevel1->setGeometry(half - 1, kTeamRowTop, 2, LayoutForGameType(0).BevelHeight);
    ChangedFieldsLabel->setGeometry(8, kTeamRowTop, w - 16, 17);

    // Each half of the width, less the 8-pixel margin, the race button, the 4-pixel gap and 10
    // pixels at the centre line, is left for the name field.
    const int editWidth = half - 8 - kRaceBtnSize - 4 - 10;
    for (int row = 0; row < kTeamSlots; ++row) {
        const int top = kFirstPlayerRowTop + kRowPitch * row;
        // This centres a 24-pixel field on a 32-pixel button: (32 - 24) / 2 = 4 pixels lower.
        const int editTop = top + (kRaceBtnSize - 24) / 2;
        raceBtns_[row]->setGeometry(8, top, kRaceBtnSize, kRaceBtnSize);
        playerEdits_[row]->setGeometry(8 + kRaceBtnSize + 4, editTop, editWidth, 24);
        // row + 4 is the defeated player in the same row, drawn as a mirror: the name sits right
        // of the centre and the race button at the right edge.
        playerEdits_[row + 4]->setGeometry(half + 10, editTop, editWidth, 24);
        raceBtns_[row + 4]->setGeometry(w - 8 - kRaceBtnSize, top, kRaceBtnSize, kRaceBtnSize);
    }
}

void TAddReplayForm::FormCreate() {
    // The names of the last walk at once, those of a fresh one when it ends: a large maps tree
    // no longer holds the dialog back.
    ShowMapNames();
    MapNameEdit->setEditText(QString::fromLatin1(kDefaultMap));
    // The connection is made before Refresh, so a walk that ends right away still reaches the
    // list.
    connect(&maps_, &MapNameList::changed, this, &TAddReplayForm::ShowMapNames);
    maps_.Refresh();
}

void TAddReplayForm::ShowMapNames() {
    // The list only offers names: what the field says, and where the user is typing, stay, and
    // the several-entries use does not take the new list for a change of the map.
    const QSignalBlocker quiet(MapNameEdit);
    const QString text = MapNameEdit->currentText();
    const int cursor = MapNameEdit->lineEdit()->cursorPosition();
    MapNameEdit->setModel(maps_.Model());
    // Setting a new model would otherwise make its first item current and overwrite what the user
    // typed.
    MapNameEdit->setCurrentIndex(-1);
    MapNameEdit->setEditText(text);
    MapNameEdit->lineEdit()->setCursorPosition(cursor);
}

QString TAddReplayForm::ReplaysFolder() const {
    // Without a known StarCraft folder, the chooser opens in the home folder.
    if (scPath_.empty()) return QDir::homePath();
    // A Wine install may spell the folders in any case.
    const std::string maps = platform::FindSubfolder(scPath_, "Maps");
    const std::string replays =
        maps.empty() ? std::string() : platform::FindSubfolder(maps, "Replays");
    // When either subfolder is missing, the usual spelling is used; scPath_ is expected to end
    // with a slash.
    const std::string folder = replays.empty() ? scPath_ + "Maps/Replays/" : replays + "/";
    return QFile::decodeName(folder.c_str());
}

void TAddReplayForm::SetFormHeight(int height) {
    formHeight_ = height;
    // The height is given with the window frame included; the client area gets kFrameHeight less.
    setFixedSize(kClientWidth, height - kFrameHeight);
    const int buttonsTop = ButtonsTopFor(height);
    // OK and Cancel are centred as a pair with an 8-pixel gap: (width - 2 x 80 - 8) / 2 from the
    // left.
    const int left = (kClientWidth - 2 * kButtonWidth - 8) / 2;
    OKBtn->setGeometry(left, buttonsTop, kButtonWidth, kButtonHeight);
    CancelBtn->setGeometry(left + kButtonWidth + 8, buttonsTop, kButtonWidth, kButtonHeight);
    // The two replay buttons share the row at its ends, so the heights stay as they are.
    ReadReplayBtn->setGeometry(8, buttonsTop, kReadReplayBtnWidth, kButtonHeight);
    SwapTeamsBtn->setGeometry(kClientWidth - 8 - kSwapTeamsBtnWidth, buttonsTop, kSwapTeamsBtnWidth,
                              kButtonHeight);
}

void TAddReplayForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on the available area of its screen each time it is shown.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAddReplayForm::GameTypeComboChange() {
    // With no game type (a code outside the list, from a hand-edited file) the first player row
    // still shows, unless a caller hid it: the window keeps room for it as for "1X1".
    const int item = GameTypeCombo->currentIndex();
    const GameTypeLayout layout =
        LayoutForGameType(PlayerEdit1->isHidden() ? item : std::max(item, 0));
    // Only rows 2 to 4 are shown or hidden here; the layout's RowShown counts from row 2. Each row
    // is shown on both teams at once.
    for (int row = 2; row <= kTeamSlots; ++row) {
        const bool shown = layout.RowShown[static_cast<std::size_t>(row - 2)];
        for (int slot : {row, row + kTeamSlots}) {
            RaceBtn(slot)->setVisible(shown);
            PlayerEdit(slot)->setVisible(shown);
        }
    }
    Bevel1->resize(Bevel1->width(), layout.BevelHeight);
    SetFormHeight(layout.FormHeight);
    // Hiding a row changes which names are required, so OK is checked again.
    ValidateInput();
}

void TAddReplayForm::ValidateInput() {
    AddReplayInputs inputs;
    // Each field goes to the rules as its text, whether it is shown and whether it is enabled.
    // Player fields always count as enabled.
    inputs.FileName = {FileNameEdit->text().toStdString(), !FileNameEdit->isHidden(),
                       FileNameEdit->isEnabled()};
    for (int slot = 1; slot <= kTeamSlots * 2; ++slot) {
        const QLineEdit* edit = PlayerEdit(slot);
        inputs.Players[static_cast<std::size_t>(slot - 1)] = {edit->text().toStdString(),
                                                              !edit->isHidden(), true};
    }
    const bool ok = AddReplayOkEnabled(inputs);
    OKBtn->setEnabled(ok);
    // The hint only appears while OK is disabled.
    OKBtn->setToolTip(ok ? QString() : QString::fromLatin1(kOkHint));
}

int TAddReplayForm::Race(int slot) const { return races_[static_cast<std::size_t>(slot - 1)]; }

void TAddReplayForm::SetRace(int slot, int race) {
    // The code is stored even when it is outside the table, so ReadEntry writes it back unchanged.
    races_[static_cast<std::size_t>(slot - 1)] = race;
    // A code outside the table (a hand-edited catalogue) has no picture but is kept.
    RaceBtn(slot)->setIcon(race >= kProtoss && race <= kZerg ? IL().Icon(race) : QIcon());
}

void TAddReplayForm::RaceBtn1Click(QToolButton* button) {
    ActiveRaceBtn = button;
    // The slot is the button's position in raceBtns_ plus one.
    const auto slot = std::find(raceBtns_.begin(), raceBtns_.end(), button) - raceBtns_.begin() + 1;
    const int race = Race(static_cast<int>(slot));
    // The menu shows the slot's current race checked. A code outside the table leaves every item
    // unchecked.
    if (race >= kProtoss && race <= kZerg) {
        RaceMenu->actions()[race]->setChecked(true);
    } else if (QAction* checked = raceGroup_->checkedAction()) {
        checked->setChecked(false);
    }
    RaceMenu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void TAddReplayForm::ZergMIClick(QAction* item) {
    // A triggered item that arrives with no active button is ignored.
    if (!ActiveRaceBtn) return;
    const auto slot =
        std::find(raceBtns_.begin(), raceBtns_.end(), ActiveRaceBtn) - raceBtns_.begin() + 1;
    SetRace(static_cast<int>(slot), item->data().toInt());
}

void TAddReplayForm::RaceMenuMenuClose() { ActiveRaceBtn = nullptr; }

void TAddReplayForm::Rating10MIClick(QAction* item) {
    item->setChecked(true);  // clicking the checked item of an optional group unchecks it
    RatingBtn->setText(QString::fromLatin1(kRatingPrefix) + item->text());
    ratingTag_ = item->data().toInt();
}

void TAddReplayForm::BrowseFileBtnClick() {
    const auto chosen = prompter_.OpenFile(this, QStringLiteral("Open"), ReplaysFolder(),
                                           QStringLiteral("Starcraft Replays (*.rep)"));
    if (!chosen) return;
    // The chosen name is turned back into the bytes of the local file system before it is kept.
    SetFileName(QFile::encodeName(*chosen).toStdString());
    // When readFactsOnBrowse_ is set, choosing a file fills in the other fields at once.
    if (readFactsOnBrowse_) ReadReplayBtnClick();
}

void TAddReplayForm::ReadReplayBtnClick() {
    if (fileName_.empty()) return;
    const GameFactsReading reading = ReadGameFacts(fileName_);
    // A replay that cannot be read leaves the fields as they were and shows why in an error box.
    if (!reading.Facts) {
        ShowErrorBox(prompter_, this, Q(ReplayReadErrorText(reading.Error)));
        return;
    }
    ShowGameFacts(*reading.Facts);
    // Notes from the reading, if there are any, come in an information box after the fields are
    // filled in.
    if (reading.Facts->Notes.empty()) return;
    prompter_.Message(this, Prompter::Icon::Information, QCoreApplication::applicationName(),
                      Q(GameFactsNotesText(reading.Facts->Notes)), QMessageBox::Ok,
                      QMessageBox::Ok);
}

void TAddReplayForm::ShowGameFacts(const replay::GameFacts& game) {
    GameTypeCombo->setCurrentIndex(game.GameType);
    GameLengthEdit->setTime(ToQTime(game.Length));
    MapNameEdit->setEditText(Q(game.Map));
    // Item 1 of the platform list stands for Brood War and item 0 for the other case, as
    // ReadShared reads it back.
    SCPlatFormCombo1->setCurrentIndex(game.Broodwar ? 1 : 0);
    for (int k = 0; k < kTeamSlots; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        PlayerEdit(k + 1)->setText(Q(game.Winners[slot].Name));
        PlayerEdit(k + 5)->setText(Q(game.Losers[slot].Name));
        SetRace(k + 1, game.Winners[slot].Race);
        SetRace(k + 5, game.Losers[slot].Race);
    }
    // This is called explicitly because currentIndexChanged does not fire when the game type was
    // already the replay's.
    GameTypeComboChange();
}

void TAddReplayForm::SwapTeamsBtnClick() {
    for (int k = 1; k <= kTeamSlots; ++k) {
        const QString winner = PlayerEdit(k)->text();
        PlayerEdit(k)->setText(PlayerEdit(k + kTeamSlots)->text());
        PlayerEdit(k + kTeamSlots)->setText(winner);
        const int race = Race(k);
        SetRace(k, Race(k + kTeamSlots));
        SetRace(k + kTeamSlots, race);
        // The bytes of a name the user left alone go with it to the other team.
        const auto slot = static_cast<std::size_t>(k - 1);
        // Without this swap, an unedited name would be turned back into the bytes of the player
        // who was in that slot before.
        std::swap(shown_.Winners[slot], shown_.Losers[slot]);
    }
}

void TAddReplayForm::SetFileName(std::string bytes) {
    fileName_ = std::move(bytes);
    // Setting the text fires textChanged, which checks OK and enables Read from replay.
    FileNameEdit->setText(codec_->Shown(fileName_));
}

std::string TAddReplayForm::MapBytes() const {
    const QString text = MapNameEdit->currentText();
    // The text is unchanged, so the original bytes are returned.
    if (text == codec_->Shown(shown_.Map)) return shown_.Map;
    // A name taken from the list keeps the bytes of its file name.
    const int item = MapNameEdit->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) return MapNameEdit->itemData(item).toByteArray().toStdString();
    // A typed name goes through the codec, with the original bytes given alongside the new text.
    return codec_->Edited(text, shown_.Map);
}

void TAddReplayForm::PrepareAdd() {
    // These indexes select items of kGameTypeItems, kPlatformItems and kVersionItems as a new
    // replay's defaults.
    GameTypeCombo->setCurrentIndex(0);
    SCPlatFormCombo1->setCurrentIndex(1);
    SCPlatFormCombo2->setCurrentIndex(3);
    GameTypeComboChange();
    ValidateInput();
}

void TAddReplayForm::PrepareEntry(const TReplayEntry& entry) {
    setWindowTitle(QStringLiteral("Replay Properties"));
    // Set first, so that every field shown below has its original bytes to go back to.
    shown_ = entry;
    SetFileName(entry.FileName);
    GameTypeCombo->setCurrentIndex(entry.GameType);
    GameLengthEdit->setTime(ToQTime(entry.Length));
    MapNameEdit->setEditText(codec_->Shown(entry.Map));
    SCPlatFormCombo1->setCurrentIndex(entry.Platform.Broodwar ? 1 : 0);
    SCPlatFormCombo2->setEditText(codec_->Shown(entry.Platform.Version));
    ShowRating(entry.Rating);
    CommentsEdit->setText(codec_->Shown(entry.Comments));
    for (int k = 0; k < kTeamSlots; ++k) {
        PlayerEdit(k + 1)->setText(codec_->Shown(entry.Winners[static_cast<std::size_t>(k)].Name));
        PlayerEdit(k + 5)->setText(codec_->Shown(entry.Losers[static_cast<std::size_t>(k)].Name));
    }
    for (int k = 0; k < kTeamSlots; ++k) {
        SetRace(k + 1, entry.Winners[static_cast<std::size_t>(k)].Race);
        SetRace(k + 5, entry.Losers[static_cast<std::size_t>(k)].Race);
    }
    // Rows, height and OK are matched to the entry's game type, even when it leaves the combo at
    // the same index.
    GameTypeComboChange();
    ValidateInput();
}

void TAddReplayForm::ShowRating(int rating) {
    if (rating >= 0 && rating < static_cast<int>(RatingMI.size())) {
        // Goes through the menu handler, which checks the item, sets the caption and stores the
        // rating.
        Rating10MIClick(RatingMI[static_cast<std::size_t>(rating)]);
    } else {
        // No item stands for a rating outside 0 to 10: show the number and keep it.
        ratingTag_ = rating;
        RatingBtn->setText(QString::fromLatin1(kRatingPrefix) + QString::number(rating));
    }
}

void TAddReplayForm::PrepareMultiple(const std::vector<const TReplayEntry*>& entries) {
    setWindowTitle(QStringLiteral("Multiple Replay Properties"));
    // What only a single replay has is hidden: the file, the first player of each team, the team
    // headings and both replay buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{
             FileNameEdit, BrowseFileBtn, Label1, PlayerEdit1, PlayerEdit5, RaceBtn1, RaceBtn5,
             Label3, Label4, Bevel1, ReadReplayBtn, SwapTeamsBtn})
        w->hide();
    GameTypeCombo->setEnabled(false);
    GameLengthEdit->setEnabled(false);
    // With the first row already hidden, -1 gives the layout with no player rows.
    GameTypeCombo->setCurrentIndex(-1);
    GameTypeComboChange();
    // The several-entries height replaces the one GameTypeComboChange just set.
    SetFormHeight(kMultiplePropertiesHeight);
    several_ = new SeveralEntriesEdit(*this, entries);
    // The file name is now hidden, so OK is checked against the shown fields only.
    ValidateInput();
}

// Outside the several-entries use nothing counts as changed, and ReadChanged writes nothing.
unsigned TAddReplayForm::ChangedFields() const { return several_ ? several_->Changed() : 0; }

void TAddReplayForm::ReadChanged(TReplayEntry& entry) const {
    if (several_) several_->Read(entry);
}

// These fields are the same in the single-entry and the several-entries use.
void TAddReplayForm::ReadShared(TReplayEntry& entry) const {
    entry.Map = MapBytes();
    entry.Comments = codec_->Edited(CommentsEdit->text(), shown_.Comments);
    // Any item other than 0, including no item at all, counts as Brood War.
    entry.Platform.Broodwar = SCPlatFormCombo1->currentIndex() != 0;
    entry.Platform.Version =
        codec_->Edited(SCPlatFormCombo2->currentText(), shown_.Platform.Version);
    entry.Rating = ratingTag_;
}

void TAddReplayForm::ReadEntry(TReplayEntry& entry) const {
    entry.FileName = fileName_;
    ReadShared(entry);
    entry.Length = FromQTime(GameLengthEdit->time());
    // A stored code the list has no item for stays until the user picks a game type.
    const int item = GameTypeCombo->currentIndex();
    entry.GameType = item >= 0 ? item : shown_.GameType;
    for (std::size_t k = 0; k < kTeamSlots; ++k) {
        // Each name is turned back into bytes against what the slot held when it was shown, so an
        // untouched name keeps its bytes.
        entry.Winners[k].Name =
            codec_->Edited(PlayerEdit(static_cast<int>(k) + 1)->text(), shown_.Winners[k].Name);
        entry.Losers[k].Name =
            codec_->Edited(PlayerEdit(static_cast<int>(k) + 5)->text(), shown_.Losers[k].Name);
    }
    for (std::size_t k = 0; k < kTeamSlots; ++k) {
        entry.Winners[k].Race = static_cast<std::uint8_t>(Race(static_cast<int>(k) + 1));
        entry.Losers[k].Race = static_cast<std::uint8_t>(Race(static_cast<int>(k) + 5));
    }
}

}  // namespace tallowin
