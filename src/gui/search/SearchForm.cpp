/*
 * Builds the search dialog's controls and keeps them in step with a TSearchFormState (state_),
 * whose rules decide what each check box enables and whether OK may be pressed. Run opens the
 * dialog on a search record: CopyIn shows its values and then sets the boxes, whose toggled
 * signals run CheckClick just as a click would, while each text change runs ValidateInput. Both
 * handlers first read every control into state_ with ReadValues, then apply the rules and update
 * the enabled controls and OK. On OK, CopyBack reads the controls once more and hands that state
 * to CopyCheckedBack. shown_ holds what was last put into the controls, so that unedited values go
 * back unchanged.
 */
#include "search/SearchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <array>
#include <string_view>

#include "catalogue/DateTime.h"
#include "desktop/Prompter.h"
#include "view/QtText.h"
#include "view/QtTime.h"

namespace tallowin {
namespace {

// ReadValues keeps the chosen index rather than the caption, so the order of each array is the
// meaning of the index the state stores.
constexpr std::array<std::string_view, 3> kRatingModeItems = {"At least", "Equals", "At Most"};
constexpr std::array<std::string_view, 3> kLengthModeItems = {"At least", "Equals", "At most"};
constexpr std::array<std::string_view, 3> kPlayerTeamItems = {"Any Team", "In Winner Team",
                                                              "In Defeated Team"};

// Item i of the list is items[i]; the combo belongs to `parent`, which deletes it.
template <std::size_t N>
QComboBox* DropDownList(QWidget* parent, const std::array<std::string_view, N>& items) {
    auto* combo = new QComboBox(parent);
    for (const std::string_view item : items) combo->addItem(ToQString(item));
    // The lists stand out from the edits by their grey face.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    combo->setPalette(palette);
    return combo;
}

// An index outside the list clears the selection: 5 in a three-item list shows an empty list
// rather than some other item.
void ShowItem(QComboBox* combo, int item) {
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
}

}  // namespace

TSearchForm::TSearchForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search For A Replay"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();
    // Moves the dialog's own centre onto the centre of the screen's free area; with no screen the
    // dialog stays where Qt puts it.
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    FormCreate();
}

void TSearchForm::BuildControls() {
    GameTypeCheck = new QCheckBox(QStringLiteral("Game Type:"), this);
    GameTypeCombo = DropDownList(this, kGameTypeItems);
    MapNameCheck = new QCheckBox(QStringLiteral("Map Name:"), this);
    MapNameEdit = new QLineEdit(this);
    PlatformCheck = new QCheckBox(QStringLiteral("Platform:"), this);
    SCPlatFormCombo1 = DropDownList(this, kPlatformItems);
    // Editable, so any version text may be typed; the list only offers the known ones.
    SCPlatFormCombo2 = new QComboBox(this);
    SCPlatFormCombo2->setEditable(true);
    for (const std::string_view item : kVersionItems) SCPlatFormCombo2->addItem(ToQString(item));
    // Typed text is taken as it stands: no completion, and Enter does not add to the list.
    SCPlatFormCombo2->setCompleter(nullptr);
    SCPlatFormCombo2->setInsertPolicy(QComboBox::NoInsert);
    CommentsCheck = new QCheckBox(QStringLiteral("Comments:"), this);
    CommentsEdit = new QLineEdit(this);
    RatingCheck = new QCheckBox(QStringLiteral("Rating:"), this);
    RatingCombo1 = DropDownList(this, kRatingModeItems);
    RatingCombo2 = DropDownList(this, kRatingCaptions);
    ReplayLengthCheck = new QCheckBox(QStringLiteral("Replay Length:"), this);
    ReplayLengthCombo = DropDownList(this, kLengthModeItems);
    GameLengthEdit = new QTimeEdit(this);
    GameLengthEdit->setDisplayFormat(QStringLiteral("H:mm:ss"));
    PlayerCheck = new QCheckBox(QStringLiteral("Player:"), this);
    PlayerNameEdit = new QLineEdit(this);
    PlayerCombo = DropDownList(this, kPlayerTeamItems);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Column 0 holds the boxes at no less than 112 pixels; columns 1 and 2 share the spare width
    // equally.
    grid->setColumnMinimumWidth(0, 112);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // The game type needs little room; the map name takes the rest of the row.
    GameTypeCombo->setFixedWidth(72);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(GameTypeCombo);
    firstRow->addSpacing(16);
    firstRow->addWidget(MapNameCheck);
    firstRow->addWidget(MapNameEdit, 1);
    grid->addWidget(GameTypeCheck, 0, 0);
    grid->addLayout(firstRow, 0, 1, 1, 2);
    grid->addWidget(PlatformCheck, 1, 0);
    grid->addWidget(SCPlatFormCombo1, 1, 1);
    grid->addWidget(SCPlatFormCombo2, 1, 2);
    grid->addWidget(CommentsCheck, 2, 0);
    grid->addWidget(CommentsEdit, 2, 1, 1, 2);
    grid->addWidget(RatingCheck, 3, 0);
    grid->addWidget(RatingCombo1, 3, 1);
    grid->addWidget(RatingCombo2, 3, 2);
    grid->addWidget(ReplayLengthCheck, 4, 0);
    grid->addWidget(ReplayLengthCombo, 4, 1);
    grid->addWidget(GameLengthEdit, 4, 2);
    grid->addWidget(PlayerCheck, 5, 0);
    grid->addWidget(PlayerNameEdit, 5, 1);
    grid->addWidget(PlayerCombo, 5, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Each box's toggled signal, whether from a click or from setChecked in CopyIn, ends in
    // CheckClick with its criterion.
    connect(GameTypeCheck, &QCheckBox::toggled, this, &TSearchForm::GameTypeCheckClick);
    connect(MapNameCheck, &QCheckBox::toggled, this, &TSearchForm::MapNameCheckClick);
    connect(PlatformCheck, &QCheckBox::toggled, this, &TSearchForm::PlatformCheckClick);
    connect(CommentsCheck, &QCheckBox::toggled, this, &TSearchForm::CommentsCheckClick);
    connect(RatingCheck, &QCheckBox::toggled, this, &TSearchForm::RatingCheckClick);
    connect(ReplayLengthCheck, &QCheckBox::toggled, this, &TSearchForm::ReplayLengthCheckClick);
    connect(PlayerCheck, &QCheckBox::toggled, this, &TSearchForm::PlayerCheckClick);
    // Every text change, in the three edits and the version list, revalidates the whole form; the
    // drop-down lists and the time edit are not connected, and are read only when a box or a text
    // changes or when OK is pressed.
    connect(MapNameEdit, &QLineEdit::textChanged, this, &TSearchForm::MapNameEditChange);
    connect(SCPlatFormCombo2, &QComboBox::editTextChanged, this, &TSearchForm::MapNameEditChange);
    connect(CommentsEdit, &QLineEdit::textChanged, this, &TSearchForm::MapNameEditChange);
    connect(PlayerNameEdit, &QLineEdit::textChanged, this, &TSearchForm::MapNameEditChange);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The form lives on the stack and is gone on return; the result starts as a copy of `rec`, so
// whatever CopyBack does not write keeps its old value.
std::optional<TReplaySearchRec> TSearchForm::Run(Prompter& prompter, QWidget* parent,
                                                 const TReplaySearchRec& rec) {
    TSearchForm form(parent);
    form.CopyIn(rec);
    if (prompter.Exec(form) != QDialog::Accepted) return std::nullopt;
    TReplaySearchRec result = rec;
    form.CopyBack(result);
    return result;
}

// shown_ equals the default state, so the first ReadValues takes the controls as unedited; the
// controls and OK are then enabled as the default state's rules say.
void TSearchForm::FormCreate() {
    state_ = TSearchFormState{};
    shown_ = state_;
    ShowValues(state_);
    ShowEnabled();
    OKBtn->setEnabled(state_.OkEnabled);
}

void TSearchForm::CopyIn(const TReplaySearchRec& rec) {
    // Starts from the current state, so that whatever CopySearchRecIn does not set keeps its
    // value.
    TSearchFormState opened = state_;
    CopySearchRecIn(rec, opened);
    // Set before any control changes: each setText in ShowValues emits textChanged, and the
    // ReadValues run by ValidateInput compares against shown_.
    shown_ = opened;
    ShowValues(opened);
    // A box that changes runs its click handler, as a user's click would.
    for (int i = 0; i < kSearchCriteria; ++i) {
        // A box that is already in the wanted state emits nothing, so its handler does not run.
        CheckOf(static_cast<SearchCriterion>(i))->setChecked(opened.Checked[i]);
    }
}

// Reads the controls afresh through State, because state_ is refreshed only when a box or a text
// changes.
void TSearchForm::CopyBack(TReplaySearchRec& rec) const { CopyCheckedBack(State(), rec); }

TSearchFormState TSearchForm::State() const {
    TSearchFormState state = state_;
    ReadValues(state);
    return state;
}

void TSearchForm::GameTypeCheckClick() { CheckClick(SearchCriterion::GameType); }
void TSearchForm::MapNameCheckClick() { CheckClick(SearchCriterion::MapName); }
void TSearchForm::PlatformCheckClick() { CheckClick(SearchCriterion::Platform); }
void TSearchForm::CommentsCheckClick() { CheckClick(SearchCriterion::Comments); }
void TSearchForm::RatingCheckClick() { CheckClick(SearchCriterion::Rating); }
void TSearchForm::ReplayLengthCheckClick() { CheckClick(SearchCriterion::Length); }
void TSearchForm::PlayerCheckClick() { CheckClick(SearchCriterion::Player); }

void TSearchForm::MapNameEditChange() { ValidateInput(); }

// The rules see only the state, so every control is read into state_ before they run.
void TSearchForm::ValidateInput() {
    ReadValues(state_);
    ValidateSearchInput(state_);
    OKBtn->setEnabled(state_.OkEnabled);
}

// The box's new value reaches the rules after the other values have been read; the enabled
// controls and OK then follow the state the rules leave.
void TSearchForm::CheckClick(SearchCriterion criterion) {
    ReadValues(state_);
    SetSearchCheck(state_, criterion, CheckOf(criterion)->isChecked());
    ShowEnabled();
    OKBtn->setEnabled(state_.OkEnabled);
}

// The array is sized by kSearchCriteria and indexed by the criterion's value, so a criterion added
// to the enum needs its box at the same position here.
QCheckBox* TSearchForm::CheckOf(SearchCriterion criterion) const {
    // In the order of SearchCriterion.
    static constexpr std::array<QCheckBox * TSearchForm::*, kSearchCriteria> kChecks = {
        &TSearchForm::GameTypeCheck, &TSearchForm::MapNameCheck, &TSearchForm::PlatformCheck,
        &TSearchForm::CommentsCheck, &TSearchForm::RatingCheck,  &TSearchForm::ReplayLengthCheck,
        &TSearchForm::PlayerCheck};
    return this->*kChecks[static_cast<std::size_t>(criterion)];
}

void TSearchForm::ShowValues(const TSearchFormState& values) {
    // Kept so that ReadValues can tell an untouched length by comparing the edit's time with it.
    shownLength_ = ToQTime(values.LengthValue);
    ShowItem(GameTypeCombo, values.GameTypeItem);
    MapNameEdit->setText(ToQString(values.MapNameText));
    ShowItem(SCPlatFormCombo1, values.PlatformItem);
    const QString version = ToQString(values.VersionText);
    // The matching item is selected first because setCurrentIndex replaces the edit text with the
    // item's; setEditText then shows the exact text, including a version that is not in the list.
    const int versionItem =
        SCPlatFormCombo2->findText(version, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (versionItem >= 0) SCPlatFormCombo2->setCurrentIndex(versionItem);
    SCPlatFormCombo2->setEditText(version);
    CommentsEdit->setText(ToQString(values.CommentsText));
    ShowItem(RatingCombo1, values.RatingModeItem);
    ShowItem(RatingCombo2, values.RatingItem);
    ShowItem(ReplayLengthCombo, values.LengthModeItem);
    GameLengthEdit->setTime(shownLength_);
    PlayerNameEdit->setText(ToQString(values.PlayerNameText));
    ShowItem(PlayerCombo, values.PlayerTeamItem);
}

void TSearchForm::ShowEnabled() {
    using C = SearchCriterion;
    const auto enable = [this](C criterion, std::initializer_list<QWidget*> controls) {
        // Only the criterion controls follow state_; the check boxes themselves stay enabled.
        for (QWidget* control : controls) control->setEnabled(state_.IsEnabled(criterion));
    };
    enable(C::GameType, {GameTypeCombo});
    enable(C::MapName, {MapNameEdit});
    enable(C::Platform, {SCPlatFormCombo1, SCPlatFormCombo2});
    enable(C::Comments, {CommentsEdit});
    enable(C::Rating, {RatingCombo1, RatingCombo2});
    enable(C::Length, {ReplayLengthCombo, GameLengthEdit});
    enable(C::Player, {PlayerNameEdit, PlayerCombo});
}

void TSearchForm::ReadValues(TSearchFormState& into) const {
    into.GameTypeItem = GameTypeCombo->currentIndex();
    into.MapNameText = FromQString(MapNameEdit->text(), shown_.MapNameText);
    into.PlatformItem = SCPlatFormCombo1->currentIndex();
    into.VersionText = FromQString(SCPlatFormCombo2->currentText(), shown_.VersionText);
    into.CommentsText = FromQString(CommentsEdit->text(), shown_.CommentsText);
    into.RatingModeItem = RatingCombo1->currentIndex();
    into.RatingItem = RatingCombo2->currentIndex();
    into.LengthModeItem = ReplayLengthCombo->currentIndex();
    const QTime length = GameLengthEdit->time();
    // While the edit still shows the time that was put there, the stored value goes back as it was
    // rather than through FromQTime.
    into.LengthValue = length == shownLength_ ? shown_.LengthValue : FromQTime(length);
    into.PlayerNameText = FromQString(PlayerNameEdit->text(), shown_.PlayerNameText);
    into.PlayerTeamItem = PlayerCombo->currentIndex();
}

}  // namespace tallowin
