#include "starcraft/StarcraftSettingsForm.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QWidgetAction>
#include <utility>

#include "catalogue/CatalogueFile.h"
#include "catalogue/CodePageSettings.h"
#include "catalogue/PathStyle.h"
#include "starcraft/ColorCells.h"
#include "starcraft/ColorGrid.h"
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

QToolButton* BrowseButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(IL().Icon(ImageList::kImgExplore));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    return button;
}

QLineEdit* ReadOnlyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

// The folder part of a path, up to and including its last separator; empty when it has none.
std::string FolderPart(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1], kNativePathStyle)) return path.substr(0, i);
    }
    return {};
}

}  // namespace

QSize ColorButton::sizeHint() const {
    // Room for the arrow, which QPushButton counts only for a menu of its own.
    QSize size = QPushButton::sizeHint();
    size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this) + 4;
    return size;
}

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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
    FormCreate();
    VersionsListClick();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TStarcraftSettingsForm::BuildControls() {
    VersionsList = new QListWidget(this);
    VersionsList->setSelectionMode(QAbstractItemView::SingleSelection);
    VersionsList->setFixedWidth(170);
    VersionsList->setMinimumHeight(80);
    FolderEdit = ReadOnlyField(this);
    FolderBrowseBtn = BrowseButton(this);
    RegFileEdit = ReadOnlyField(this);
    FileBrowseBtn = BrowseButton(this);
    AddBtn = new QPushButton(IL().Icon(ImageList::kImgAdd), QStringLiteral("Add"), this);
    DeleteBtn = new QPushButton(IL().Icon(ImageList::kImgDelete), QStringLiteral("Delete"), this);
    StartColorBtn = new ColorButton(QStringLiteral("Rating Start Color"), this);
    EndColorBtn = new ColorButton(QStringLiteral("Rating End Color"), this);
    ReadReplayFactsCheck = new QCheckBox(QStringLiteral("Read game facts from replay files"), this);
    CodePageCombo = new QComboBox(this);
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
    for (QPushButton* button :
         {AddBtn, DeleteBtn, OKBtn, CancelBtn, static_cast<QPushButton*>(StartColorBtn),
          static_cast<QPushButton*>(EndColorBtn)})
        button->setAutoDefault(false);
    OKBtn->setDefault(true);

    FormatBackground = new QMenu(this);
    FormatBackground->setToolTipsVisible(true);
    BackgroundColor = new ColorGrid(FormatBackground);
    auto* cells = new QWidgetAction(FormatBackground);
    cells->setDefaultWidget(BackgroundColor);
    FormatBackground->addAction(cells);
    FormatBackground->addSeparator();
    MoreColorsBtn = FormatBackground->addAction(QStringLiteral("&More Colors..."));

    auto* versions = new QVBoxLayout;
    versions->addWidget(new QLabel(QStringLiteral("Starcraft Versions:"), this));
    versions->addWidget(VersionsList, 1);
    auto* versionButtons = new QHBoxLayout;
    versionButtons->addWidget(AddBtn);
    versionButtons->addWidget(DeleteBtn);
    versions->addLayout(versionButtons);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(2);
    fields->addWidget(new QLabel(QStringLiteral("Folder:"), this), 0, 0, 1, 2);
    fields->addWidget(FolderEdit, 1, 0);
    fields->addWidget(FolderBrowseBtn, 1, 1);
    fields->setRowMinimumHeight(2, 8);
    fields->addWidget(new QLabel(QStringLiteral("Registry File"), this), 3, 0, 1, 2);
    fields->addWidget(RegFileEdit, 4, 0);
    fields->addWidget(FileBrowseBtn, 4, 1);
    fields->setRowStretch(5, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(versions);
    top->addSpacing(8);
    top->addLayout(fields, 1);

    auto* colors = new QHBoxLayout;
    colors->addWidget(StartColorBtn);
    colors->addWidget(EndColorBtn);
    colors->addStretch(1);

    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(OKBtn);
    closing->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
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
    setFixedSize(minimumSizeHint().expandedTo(QSize(372, 277)));

    connect(VersionsList, &QListWidget::itemSelectionChanged, this,
            &TStarcraftSettingsForm::VersionsListClick);
    connect(AddBtn, &QPushButton::clicked, this, &TStarcraftSettingsForm::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TStarcraftSettingsForm::DeleteBtnClick);
    connect(FolderBrowseBtn, &QToolButton::clicked, this,
            &TStarcraftSettingsForm::FolderBrowseBtnClick);
    connect(FileBrowseBtn, &QToolButton::clicked, this,
            &TStarcraftSettingsForm::FileBrowseBtnClick);
    connect(StartColorBtn, &QPushButton::clicked, this,
            [this] { DropFormatBackground(StartColorBtn); });
    connect(EndColorBtn, &QPushButton::clicked, this,
            [this] { DropFormatBackground(EndColorBtn); });
    connect(BackgroundColor, &ColorGrid::cellClicked, this,
            &TStarcraftSettingsForm::BackgroundColorClick);
    connect(MoreColorsBtn, &QAction::triggered, this, &TStarcraftSettingsForm::MoreColorsBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TStarcraftSettingsForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FolderEdit->installEventFilter(this);
    RegFileEdit->installEventFilter(this);
}

void TStarcraftSettingsForm::FormCreate() {
    opened_ = ReadVersions(settings_.CatalogueFile);
    versions_ = opened_;
    for (const StoredVersion& version : versions_) VersionsList->addItem(ToQString(version.Name));
    StartColorBtn->PickedColor = settings_.StartColor;
    EndColorBtn->PickedColor = settings_.EndColor;
    StartColorBtn->PickedCell = -1;
    EndColorBtn->PickedCell = -1;
    ReadReplayFactsCheck->setChecked(settings_.ReadReplayFacts);
    CodePageCombo->setCurrentIndex(CodePageCombo->findData(int{settings_.CodePage}));
    WriteInCodePageCheck->setChecked(settings_.WriteInCodePage);
}

int TStarcraftSettingsForm::SelectedRow() const {
    const QList<QListWidgetItem*> selected = VersionsList->selectedItems();
    return selected.isEmpty() ? -1 : VersionsList->row(selected.constFirst());
}

void TStarcraftSettingsForm::VersionsListClick() {
    const int row = SelectedRow();
    const bool selected = row >= 0;
    for (QWidget* control : std::initializer_list<QWidget*>{FolderEdit, FolderBrowseBtn,
                                                            FileBrowseBtn, RegFileEdit, DeleteBtn})
        control->setEnabled(selected);
    shown_ = selected ? SplitVersionValue(versions_[static_cast<std::size_t>(row)].Value)
                      : VersionLocation{};
    FolderEdit->setText(ToQString(shown_.Folder));
    RegFileEdit->setText(ToQString(shown_.RegistryFile));
    const bool complete = !selected || !shown_.Folder.empty() || !shown_.RegistryFile.empty();
    AddBtn->setEnabled(complete);
    OKBtn->setEnabled(complete);
}

std::vector<std::string> TStarcraftSettingsForm::VersionNames() const {
    std::vector<std::string> names;
    for (const StoredVersion& version : versions_) names.push_back(version.Name);
    return names;
}

void TStarcraftSettingsForm::AddBtnClick() {
    const std::optional<QString> typed =
        prompter_.Text(this, QStringLiteral("Version Name"),
                       QStringLiteral("Please enter a unique name for this version"), QString());
    if (!typed) return;
    const std::string name = FromQString(*typed);
    const VersionNameCheck check = CheckNewVersionName(name, VersionNames());
    if (check.Verdict == VersionNameVerdict::Ignore) return;
    if (check.Verdict == VersionNameVerdict::Refuse) {
        prompter_.Message(this, Prompter::Icon::Warning, QStringLiteral("Version Name"),
                          ToQString(check.Message), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    versions_.push_back({name, std::string(kEmptyVersionValue)});
    VersionsList->addItem(ToQString(name));
    VersionsList->setCurrentRow(VersionsList->count() - 1, QItemSelectionModel::ClearAndSelect);
    VersionsListClick();
}

void TStarcraftSettingsForm::DeleteBtnClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    const auto answer =
        prompter_.Message(this, Prompter::Icon::Error, QStringLiteral("Error"),
                          QStringLiteral("Are you sure wish to delete this version?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) return;
    versions_.erase(versions_.begin() + row);
    {
        const QSignalBlocker quiet(VersionsList);
        delete VersionsList->takeItem(row);
        VersionsList->clearSelection();
        VersionsList->setCurrentItem(nullptr);
    }
    RegFileEdit->clear();
    FolderEdit->clear();
    VersionsListClick();
}

void TStarcraftSettingsForm::StoreSelected(const VersionLocation& location) {
    const int row = SelectedRow();
    if (row < 0) return;
    versions_[static_cast<std::size_t>(row)].Value = JoinVersionValue(location);
    VersionsListClick();
}

void TStarcraftSettingsForm::FolderBrowseBtnClick() {
    const std::string& start = shown_.Folder.empty() ? settings_.SCPath : shown_.Folder;
    const std::optional<QString> chosen =
        prompter_.ExistingFolder(this, QStringLiteral("Version Folder"), ToQString(start));
    if (!chosen) return;
    VersionLocation next = shown_;
    next.Folder = FromQString(*chosen);
    StoreSelected(next);
}

void TStarcraftSettingsForm::FileBrowseBtnClick() {
    std::string start = FolderPart(shown_.RegistryFile);
    if (start.empty()) start = settings_.SCPath;
    const std::optional<QString> chosen =
        prompter_.OpenFile(this, QStringLiteral("Registry File"), ToQString(start),
                           QStringLiteral("Registry Files (*.reg)"));
    if (!chosen) return;
    VersionLocation next = shown_;
    next.RegistryFile = FromQString(*chosen);
    StoreSelected(next);
}

bool TStarcraftSettingsForm::FolderEditKeyDown(QLineEdit* field, int key) {
    if ((key != Qt::Key_Backspace && key != Qt::Key_Delete) || SelectedRow() < 0) return false;
    VersionLocation next = shown_;
    (field == FolderEdit ? next.Folder : next.RegistryFile).clear();
    field->clear();
    StoreSelected(next);
    return true;
}

bool TStarcraftSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == FolderEdit || watched == RegFileEdit) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FolderEditKeyDown(static_cast<QLineEdit*>(watched), key->key())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TStarcraftSettingsForm::DropFormatBackground(ColorButton* button) {
    menuOwner_ = button;
    FormatBackgroundPopup();
    FormatBackground->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TStarcraftSettingsForm::FormatBackgroundPopup() {
    BackgroundColor->SetHighlighted(menuOwner_ ? menuOwner_->PickedCell : -1);
}

void TStarcraftSettingsForm::BackgroundColorClick(int cell) {
    if (!menuOwner_ || cell < 0 || cell >= kColorCellCount) return;
    menuOwner_->PickedColor = kColorCells[static_cast<std::size_t>(cell)].Color;
    menuOwner_->PickedCell = cell;
    FormatBackground->close();
}

void TStarcraftSettingsForm::MoreColorsBtnClick() {
    if (!menuOwner_) return;
    const std::optional<QColor> chosen =
        prompter_.Color(this, ResolveColor(menuOwner_->PickedColor, palette()));
    if (chosen) menuOwner_->PickedColor = FromQColor(*chosen);
}

void TStarcraftSettingsForm::OKBtnClick() {
    // A failed store has said why; the choices stay for another try or Cancel.
    if (store_ && !store_(Options())) return;
    accept();
}

RatingColors TStarcraftSettingsForm::Colors() const {
    return {StartColorBtn->PickedColor, EndColorBtn->PickedColor};
}

OtherOptions TStarcraftSettingsForm::Options() const {
    OtherOptions options;
    options.Colors = Colors();
    options.ReadReplayFacts = ReadReplayFactsCheck->isChecked();
    options.Watch = WatchBox->Result();
    options.CodePage = ChosenCodePage();
    options.WriteInCodePage = WriteInCodePageCheck->isChecked();
    options.Versions = ChangesBetween(opened_, versions_);
    return options;
}

CodePageNumber TStarcraftSettingsForm::ChosenCodePage() const {
    const QVariant chosen = CodePageCombo->currentData();
    return chosen.isValid() ? static_cast<CodePageNumber>(chosen.toInt()) : settings_.CodePage;
}

bool RunSettingsDialog(const StarcraftSettings& settings, Prompter& prompter,
                       const StoreSettingsChoices& store, QWidget* parent) {
    TStarcraftSettingsForm form(settings, prompter, store, parent);
    return prompter.Exec(form) == QDialog::Accepted;
}

}  // namespace tallowin
