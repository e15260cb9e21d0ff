/*
 * Builds the settings dialog, fills it from the StarcraftSettings it was given, and on OK hands
 * every choice to the store callback in one OtherOptions. The constructor runs BuildControls
 * (widgets, layout and signal wiring) before FormCreate (initial values), then centres the dialog
 * on its screen. Both colour buttons share one drop-down menu that holds a colour grid and a "More
 * Colors" action. menuOwner_ records which button dropped the menu last, so a pick in the grid or
 * in the colour prompt lands on that button. The versions and watched folders are edited in their
 * own boxes, whose results Options gathers only when OK is pressed.
 */
#include "starcraft/StarcraftSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidgetAction>
#include <utility>

#include "catalogue/CatalogueFile.h"
#include "catalogue/CodePageSettings.h"
#include "starcraft/ColorCells.h"
#include "starcraft/ColorGrid.h"
#include "starcraft/VersionsBox.h"
#include "starcraft/WatchFoldersBox.h"
#include "view/ImageList.h"
#include "view/QtText.h"
#include "view/ReplayListDelegate.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QSize ColorButton::sizeHint() const {
    // Room for the arrow, which QPushButton counts only for a menu of its own.
    QSize size = QPushButton::sizeHint();
    size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this) + 4;
    return size;
}

// The button has no menu of its own: adding HasMenu to the style option only makes the style draw
// the arrow, while clicks still arrive through clicked and reach DropFormatBackground.
void ColorButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::HasMenu;
    painter.drawControl(QStyle::CE_PushButton, option);
}

TStarcraftSettingsForm::TStarcraftSettingsForm(StarcraftSettings settings, Prompter& prompter,
                                               StoreSettingsChoices store, QWidget* parent)
    : QDialog(parent),
      settings_(std::move(settings)),
      prompter_(prompter),
      store_(std::move(store)) {
    setWindowTitle(QStringLiteral("Settings"));
    // CustomizeWindowHint turns off the default decorations, so only the listed title, close
    // button and fixed-size hints apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
    FormCreate();
    // The size was fixed in BuildControls, so rect() is final here; the dialog's centre is put on
    // the centre of the screen's available area, and nothing moves when there is no screen.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TStarcraftSettingsForm::BuildControls() {
    // The versions are read from the catalogue file once, here; later edits stay inside the box
    // until Options asks it for the changes.
    VersionBox = new VersionsBox(ReadVersions(settings_.CatalogueFile), settings_.WatchReplay,
                                 settings_.SCPath, prompter_, this);
    StartColorBtn = new ColorButton(QStringLiteral("Rating Start Color"), this);
    EndColorBtn = new ColorButton(QStringLiteral("Rating End Color"), this);
    ReadReplayFactsCheck = new QCheckBox(QStringLiteral("Read game facts from replay files"), this);
    CodePageCombo = new QComboBox(this);
    // Each item carries its code page number as data, which FormCreate finds with findData and
    // ChosenCodePage reads back.
    for (const CodePageInfo& page : kCodePages)
        CodePageCombo->addItem(CodePageCaption(page.Number), int{page.Number});
    auto* codePageLabel = new QLabel(QStringLiteral("Code page of older texts:"), this);
    codePageLabel->setBuddy(CodePageCombo);
    CodePageCombo->setToolTip(
        QStringLiteral("How texts that are not UTF-8 read: catalogues of the Windows program "
                       "hold them in the code page of the machine that wrote them"));
    WriteInCodePageCheck =
        new QCheckBox(QStringLiteral("Write edited texts in the older code page"), this);
    WriteInCodePageCheck->setToolTip(
        QStringLiteral("For a catalogue shared with the Windows program; texts the code page "
                       "cannot hold are still written as UTF-8"));
    WatchBox = new WatchFoldersBox(settings_.Watch, settings_.OfferedWatchFolders, prompter_, this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // With auto-default off, Enter never goes to whichever of these buttons has focus, so it
    // always reaches OK.
    for (QPushButton* button : {OKBtn, CancelBtn, static_cast<QPushButton*>(StartColorBtn),
                                static_cast<QPushButton*>(EndColorBtn)})
        button->setAutoDefault(false);
    OKBtn->setDefault(true);

    // One menu serves both colour buttons; the grid is embedded through a QWidgetAction, with a
    // separator before the extra action.
    FormatBackground = new QMenu(this);
    FormatBackground->setToolTipsVisible(true);
    BackgroundColor = new ColorGrid(FormatBackground);
    auto* cells = new QWidgetAction(FormatBackground);
    cells->setDefaultWidget(BackgroundColor);
    FormatBackground->addAction(cells);
    FormatBackground->addSeparator();
    MoreColorsBtn = FormatBackground->addAction(QStringLiteral("&More Colors..."));

    auto* colors = new QHBoxLayout;
    colors->addWidget(StartColorBtn);
    colors->addWidget(EndColorBtn);
    colors->addStretch(1);

    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(OKBtn);
    closing->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VersionBox, 1);
    layout->addWidget(Separator(this));
    layout->addWidget(new QLabel(QStringLiteral("Other Options:"), this));
    layout->addLayout(colors);
    layout->addWidget(ReadReplayFactsCheck);
    auto* codePage = new QHBoxLayout;
    codePage->addWidget(codePageLabel);
    codePage->addWidget(CodePageCombo, 1);
    layout->addLayout(codePage);
    layout->addWidget(WriteInCodePageCheck);
    layout->addWidget(WatchBox);
    layout->addWidget(Separator(this));
    layout->addLayout(closing);
    // Each dimension is the larger of the layout's minimum and 372x277: a minimum of 350x300 gives
    // a fixed 372x300.
    setFixedSize(minimumSizeHint().expandedTo(QSize(372, 277)));

    connect(VersionBox, &VersionsBox::completeChanged, OKBtn, &QPushButton::setEnabled);
    // VersionsBox already emitted completeChanged in its own constructor, before this connection
    // existed, so the first state is set by hand.
    OKBtn->setEnabled(VersionBox->Complete());
    connect(StartColorBtn, &QPushButton::clicked, this,
            [this] { DropFormatBackground(StartColorBtn); });
    connect(EndColorBtn, &QPushButton::clicked, this,
            [this] { DropFormatBackground(EndColorBtn); });
    connect(BackgroundColor, &ColorGrid::cellClicked, this,
            &TStarcraftSettingsForm::BackgroundColorClick);
    connect(MoreColorsBtn, &QAction::triggered, this, &TStarcraftSettingsForm::MoreColorsBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TStarcraftSettingsForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TStarcraftSettingsForm::FormCreate() {
    StartColorBtn->PickedColor = settings_.StartColor;
    EndColorBtn->PickedColor = settings_.EndColor;
    // No grid cell is highlighted at first, because the stored colours are not matched back to
    // cells.
    StartColorBtn->PickedCell = -1;
    EndColorBtn->PickedCell = -1;
    ReadReplayFactsCheck->setChecked(settings_.ReadReplayFacts);
    // findData gives -1 for a code page that is not in kCodePages, which leaves no current item;
    // ChosenCodePage then falls back to the stored code page.
    CodePageCombo->setCurrentIndex(CodePageCombo->findData(int{settings_.CodePage}));
    WriteInCodePageCheck->setChecked(settings_.WriteInCodePage);
}

void TStarcraftSettingsForm::DropFormatBackground(ColorButton* button) {
    // The owner is set before the highlight is taken from it, and the menu opens at the button's
    // bottom-left corner in screen coordinates.
    menuOwner_ = button;
    FormatBackgroundPopup();
    FormatBackground->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TStarcraftSettingsForm::FormatBackgroundPopup() {
    BackgroundColor->SetHighlighted(menuOwner_ ? menuOwner_->PickedCell : -1);
}

void TStarcraftSettingsForm::BackgroundColorClick(int cell) {
    // A click with no owner or outside the grid's cell range is ignored; after a valid pick the
    // menu is closed explicitly.
    if (!menuOwner_ || cell < 0 || cell >= kColorCellCount) return;
    menuOwner_->PickedColor = kColorCells[static_cast<std::size_t>(cell)].Color;
    menuOwner_->PickedCell = cell;
    FormatBackground->close();
}

void TStarcraftSettingsForm::MoreColorsBtnClick() {
    if (!menuOwner_) return;
    // The prompt starts from the owner's current colour, resolved against this dialog's palette;
    // when it is cancelled the colour stays as it was.
    const std::optional<QColor> chosen =
        prompter_.Color(this, ResolveColor(menuOwner_->PickedColor, palette()));
    if (chosen) menuOwner_->PickedColor = FromQColor(*chosen);
}

// With no store, OK accepts straight away.
void TStarcraftSettingsForm::OKBtnClick() {
    // A failed store has said why; the choices stay for another try or Cancel.
    if (store_ && !store_(Options())) return;
    accept();
}

RatingColors TStarcraftSettingsForm::Colors() const {
    return {StartColorBtn->PickedColor, EndColorBtn->PickedColor};
}

// Everything is read from the controls at call time; Versions is the difference between the list
// as opened and as it is now.
OtherOptions TStarcraftSettingsForm::Options() const {
    OtherOptions options;
    options.Colors = Colors();
    options.ReadReplayFacts = ReadReplayFactsCheck->isChecked();
    options.Watch = WatchBox->Result();
    options.CodePage = ChosenCodePage();
    options.WriteInCodePage = WriteInCodePageCheck->isChecked();
    options.Versions = VersionBox->Changes();
    options.WatchReplay = VersionBox->WatchReplay();
    return options;
}

CodePageNumber TStarcraftSettingsForm::ChosenCodePage() const {
    const QVariant chosen = CodePageCombo->currentData();
    return chosen.isValid() ? static_cast<CodePageNumber>(chosen.toInt()) : settings_.CodePage;
}

// The store runs inside OKBtnClick, so a true result means the choices were already stored; the
// form lives only for this call.
bool RunSettingsDialog(const StarcraftSettings& settings, Prompter& prompter,
                       const StoreSettingsChoices& store, QWidget* parent) {
    TStarcraftSettingsForm form(settings, prompter, store, parent);
    return prompter.Exec(form) == QDialog::Accepted;
}

}  // namespace tallowin
