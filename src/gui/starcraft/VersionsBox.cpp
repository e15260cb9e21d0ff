/*
 * Edits the list of StarCraft versions, each a name plus one stored value that splits into a
 * folder and a registry file, along with a replay-format mark per version and the name under which
 * Watch replay copies replays. Three row-aligned collections are kept in step: versions_, marks_
 * and the items of VersionsList; opened_ keeps the list as it was opened, so Changes can compare
 * the two. Selecting a row splits its value into shown_ and fills the read-only fields. The browse
 * buttons, and Backspace or Delete in those fields, build a new location from shown_ and pass it
 * to StoreSelected, which joins it back into the row and reruns VersionsListClick. That method
 * also sets complete_, which disables Add and is reported through completeChanged.
 */
#include "starcraft/VersionsBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <iterator>
#include <optional>
#include <utility>

#include "catalogue/PathStyle.h"
#include "catalogue/Text.h"
#include "desktop/Prompter.h"
#include "starcraft/WatchReplayRules.h"
#include "view/ImageList.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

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
    // Scanning from the end, the first separator found ends the folder part: where '/' is a native
    // separator, "dir/sub/x.reg" gives "dir/sub/".
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1], kNativePathStyle)) return path.substr(0, i);
    }
    return {};
}

// The marks offered, in the order of the combo box's items.
constexpr ReplayFormat kFormats[] = {ReplayFormat::Unknown, ReplayFormat::Before118,
                                     ReplayFormat::From118To120, ReplayFormat::From121};

// A format not in kFormats falls back to item 0, the "(not marked)" item.
int FormatItem(ReplayFormat format) {
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i) {
        if (kFormats[i] == format) return i;
    }
    return 0;
}

// The first mark whose version matches the name under SameText wins; a version with no mark counts
// as Unknown.
ReplayFormat MarkFor(const std::string& version, const std::vector<VersionFormatMark>& marks) {
    for (const VersionFormatMark& mark : marks) {
        if (SameText(mark.Version, version)) return mark.Format;
    }
    return ReplayFormat::Unknown;
}

}  // namespace

// versions_ starts as a copy of opened_, which is never edited afterwards and serves only as the
// base for Changes.
VersionsBox::VersionsBox(std::vector<StoredVersion> versions, const WatchReplaySettings& watch,
                         std::string scPath, Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      scPath_(std::move(scPath)),
      prompter_(prompter),
      opened_(std::move(versions)),
      versions_(opened_) {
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
    for (QPushButton* button : {AddBtn, DeleteBtn}) button->setAutoDefault(false);
    FormatCombo = new QComboBox(this);
    // These captions must stay in the order of kFormats, because items and formats are matched by
    // index.
    FormatCombo->addItems({QStringLiteral("(not marked)"), QStringLiteral("before 1.18"),
                           QStringLiteral("1.18 to 1.20"), QStringLiteral("1.21 and later")});
    FormatCombo->setToolTip(
        QStringLiteral("Watch replay uses this version for replays of this format when no "
                       "version's name holds the replay's version"));
    CopyNameEdit = new QLineEdit(ToQString(watch.CopyName), this);
    // The placeholder shows the default copy name while the field is empty.
    CopyNameEdit->setPlaceholderText(ToQString(std::string(kDefaultWatchCopyName)));
    CopyNameEdit->setToolTip(
        QStringLiteral("Watch replay copies the replay into the version's Maps/Replays folder "
                       "under this name; a file of your own of that name is never replaced"));

    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Starcraft Versions:"), this));
    list->addWidget(VersionsList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(DeleteBtn);
    list->addLayout(buttons);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(2);
    fields->addWidget(new QLabel(QStringLiteral("Folder:"), this), 0, 0, 1, 2);
    fields->addWidget(FolderEdit, 1, 0);
    fields->addWidget(FolderBrowseBtn, 1, 1);
    fields->setRowMinimumHeight(2, 8);
    fields->addWidget(new QLabel(QStringLiteral("Registry File"), this), 3, 0, 1, 2);
    fields->addWidget(RegFileEdit, 4, 0);
    fields->addWidget(FileBrowseBtn, 4, 1);
    fields->setRowMinimumHeight(5, 8);
    auto* formatLabel = new QLabel(QStringLiteral("Plays replays:"), this);
    formatLabel->setBuddy(FormatCombo);
    fields->addWidget(formatLabel, 6, 0, 1, 2);
    fields->addWidget(FormatCombo, 7, 0, 1, 2);
    fields->setRowStretch(8, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(list);
    top->addSpacing(8);
    top->addLayout(fields, 1);
    auto* copyName = new QHBoxLayout;
    auto* copyLabel = new QLabel(QStringLiteral("Watch replay copies it as:"), this);
    copyLabel->setBuddy(CopyNameEdit);
    copyName->addWidget(copyLabel);
    copyName->addWidget(CopyNameEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addLayout(copyName);

    // marks_ is filled row by row alongside the list, so index i of versions_, marks_ and the list
    // items describe the same version.
    for (const StoredVersion& version : versions_) {
        VersionsList->addItem(ToQString(version.Name));
        marks_.push_back(MarkFor(version.Name, watch.Marks));
    }

    connect(VersionsList, &QListWidget::itemSelectionChanged, this,
            &VersionsBox::VersionsListClick);
    connect(AddBtn, &QPushButton::clicked, this, &VersionsBox::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &VersionsBox::DeleteBtnClick);
    connect(FolderBrowseBtn, &QToolButton::clicked, this, &VersionsBox::FolderBrowseBtnClick);
    connect(FileBrowseBtn, &QToolButton::clicked, this, &VersionsBox::FileBrowseBtnClick);
    // activated fires only for a choice made by the user, not for setCurrentIndex, so filling the
    // combo on selection never rewrites a mark.
    connect(FormatCombo, &QComboBox::activated, this, &VersionsBox::FormatComboChange);
    // The filter lets Backspace and Delete clear a read-only field, which no other key can edit.
    FolderEdit->installEventFilter(this);
    RegFileEdit->installEventFilter(this);
    // With nothing selected yet, this disables the per-version controls and emits completeChanged
    // before any listener is connected.
    VersionsListClick();
}

int VersionsBox::SelectedRow() const {
    const QList<QListWidgetItem*> selected = VersionsList->selectedItems();
    // The list allows single selection only, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : VersionsList->row(selected.constFirst());
}

void VersionsBox::VersionsListClick() {
    const int row = SelectedRow();
    const bool selected = row >= 0;
    for (QWidget* control : std::initializer_list<QWidget*>{
             FolderEdit, FolderBrowseBtn, FileBrowseBtn, RegFileEdit, DeleteBtn, FormatCombo})
        control->setEnabled(selected);
    {
        // Blocking signals keeps listeners of the combo's change signals from treating the refresh
        // as a choice.
        const QSignalBlocker quiet(FormatCombo);
        FormatCombo->setCurrentIndex(
            FormatItem(selected ? marks_[static_cast<std::size_t>(row)] : ReplayFormat::Unknown));
    }
    shown_ = selected ? SplitVersionValue(versions_[static_cast<std::size_t>(row)].Value)
                      : VersionLocation{};
    FolderEdit->setText(ToQString(shown_.Folder));
    RegFileEdit->setText(ToQString(shown_.RegistryFile));
    // Nothing selected counts as complete; a selected version with both an empty folder and an
    // empty registry file does not, so Add (and through completeChanged, the dialog's OK) is
    // disabled until one of them is set.
    complete_ = !selected || !shown_.Folder.empty() || !shown_.RegistryFile.empty();
    AddBtn->setEnabled(complete_);
    emit completeChanged(complete_);
}

std::vector<std::string> VersionsBox::VersionNames() const {
    std::vector<std::string> names;
    for (const StoredVersion& version : versions_) names.push_back(version.Name);
    return names;
}

void VersionsBox::AddBtnClick() {
    const std::optional<QString> typed =
        prompter_.Text(this, QStringLiteral("Version Name"),
                       QStringLiteral("Please enter a unique name for this version"), QString());
    // A cancelled prompt adds nothing.
    if (!typed) return;
    const std::string name = FromQString(*typed);
    const VersionNameCheck check = CheckNewVersionName(name, VersionNames());
    // An Ignore verdict drops the name without a word, while Refuse shows the check's message and
    // adds nothing.
    if (check.Verdict == VersionNameVerdict::Ignore) return;
    if (check.Verdict == VersionNameVerdict::Refuse) {
        prompter_.Message(this, Prompter::Icon::Warning, QStringLiteral("Version Name"),
                          ToQString(check.Message), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // The new version gets the empty value and no mark, is appended at the same row in every
    // collection, and is then selected so its fields can be filled.
    versions_.push_back({name, std::string(kEmptyVersionValue)});
    marks_.push_back(ReplayFormat::Unknown);
    VersionsList->addItem(ToQString(name));
    VersionsList->setCurrentRow(VersionsList->count() - 1, QItemSelectionModel::ClearAndSelect);
    VersionsListClick();
}

void VersionsBox::DeleteBtnClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    const auto answer =
        prompter_.Message(this, Prompter::Icon::Error, QStringLiteral("Error"),
                          QStringLiteral("Are you sure wish to delete this version?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Anything but Yes, including a closed box, keeps the version.
    if (answer != QMessageBox::Yes) return;
    versions_.erase(versions_.begin() + row);
    marks_.erase(marks_.begin() + row);
    {
        // Signals stay blocked while the item goes, because the vectors are already one row
        // shorter and a selection change here would run VersionsListClick with rows and vectors
        // out of step.
        const QSignalBlocker quiet(VersionsList);
        delete VersionsList->takeItem(row);
        VersionsList->clearSelection();
        VersionsList->setCurrentItem(nullptr);
    }
    RegFileEdit->clear();
    FolderEdit->clear();
    // Called once, after the removal, with nothing selected.
    VersionsListClick();
}

// Without a selected row the location is dropped; otherwise it replaces the row's stored value and
// the fields are refilled from it.
void VersionsBox::StoreSelected(const VersionLocation& location) {
    const int row = SelectedRow();
    if (row < 0) return;
    versions_[static_cast<std::size_t>(row)].Value = JoinVersionValue(location);
    VersionsListClick();
}

void VersionsBox::FolderBrowseBtnClick() {
    // An empty folder starts the browse dialog in the install path instead.
    const std::string& start = shown_.Folder.empty() ? scPath_ : shown_.Folder;
    const std::optional<QString> chosen =
        prompter_.ExistingFolder(this, QStringLiteral("Version Folder"), ToQString(start));
    if (!chosen) return;
    // Starting from shown_ keeps the registry-file half unchanged when only the folder is
    // replaced.
    VersionLocation next = shown_;
    next.Folder = FromQString(*chosen);
    StoreSelected(next);
}

void VersionsBox::FileBrowseBtnClick() {
    // The file dialog starts in the current registry file's folder, or in the install path when
    // that file has no folder part.
    std::string start = FolderPart(shown_.RegistryFile);
    if (start.empty()) start = scPath_;
    const std::optional<QString> chosen =
        prompter_.OpenFile(this, QStringLiteral("Registry File"), ToQString(start),
                           QStringLiteral("Registry Files (*.reg)"));
    if (!chosen) return;
    VersionLocation next = shown_;
    next.RegistryFile = FromQString(*chosen);
    StoreSelected(next);
}

// Only Backspace or Delete with a row selected act; they clear just the field's own half of the
// location, and returning true consumes the key.
bool VersionsBox::FolderEditKeyDown(QLineEdit* field, int key) {
    if ((key != Qt::Key_Backspace && key != Qt::Key_Delete) || SelectedRow() < 0) return false;
    VersionLocation next = shown_;
    (field == FolderEdit ? next.Folder : next.RegistryFile).clear();
    field->clear();
    StoreSelected(next);
    return true;
}

bool VersionsBox::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == FolderEdit || watched == RegFileEdit) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FolderEditKeyDown(static_cast<QLineEdit*>(watched), key->key())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VersionsBox::FormatComboChange(int item) {
    const int row = SelectedRow();
    // The new mark goes to the selected row; an index outside kFormats or no selection is ignored.
    if (row < 0 || item < 0 || item >= static_cast<int>(std::size(kFormats))) return;
    marks_[static_cast<std::size_t>(row)] = kFormats[item];
}

WatchReplaySettings VersionsBox::WatchReplay() const {
    WatchReplaySettings settings;
    // The copy name passes through WatchCopyName before it is stored.
    settings.CopyName = WatchCopyName(FromQString(CopyNameEdit->text()));
    for (std::size_t i = 0; i < versions_.size(); ++i) {
        // Unmarked versions are left out, so the marks follow list order and name only versions
        // that play a set format.
        if (marks_[i] != ReplayFormat::Unknown)
            settings.Marks.push_back({versions_[i].Name, marks_[i]});
    }
    return settings;
}

// Compares the list as opened with the current one, so additions, removals and changed values are
// reported together.
VersionChanges VersionsBox::Changes() const { return ChangesBetween(opened_, versions_); }

}  // namespace tallowin
