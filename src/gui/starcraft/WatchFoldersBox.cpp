/*
 * Edits the watched replay folders and the keep-every-game choice for the settings dialog, keeping
 * folders_ and FolderList in step row for row, so a selected row indexes the vector directly. The
 * constructor fills both from the stored settings, or from the offered folders when none were
 * stored. Each change ends in UpdateState, which enables the controls from the watch check, the
 * selection and whether any listed folder holds the last-replay file. Result reads the controls
 * back; nothing is stored here.
 */
#include "starcraft/WatchFoldersBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "desktop/Prompter.h"
#include "editing/WatchRules.h"
#include "platform/FolderWalk.h"

namespace tallowin {
namespace {

// Stored paths are local-encoded bytes; decodeName here and encodeName in AddFolderBtnClick are
// the matching pair, so a folder goes between list text and vector unchanged.
QString Shown(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

// folders_ copies offered_ when no folders were stored; this works because offered_ is declared
// before folders_ and so is already filled when folders_ is built.
WatchFoldersBox::WatchFoldersBox(const WatchSettings& current, std::vector<std::string> offered,
                                 Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      offered_(std::move(offered)),
      folders_(current.Folders.empty() ? offered_ : current.Folders),
      prompter_(prompter) {
    WatchCheck = new QCheckBox(QStringLiteral("Watch these folders for new replays"), this);
    FolderList = new QListWidget(this);
    FolderList->setSelectionMode(QAbstractItemView::SingleSelection);
    FolderList->setMinimumHeight(60);
    FolderList->setMaximumHeight(90);
    AddFolderBtn = new QPushButton(QStringLiteral("Add Folder..."), this);
    RemoveFolderBtn = new QPushButton(QStringLiteral("Remove"), this);
    KeepGamesCheck = new QCheckBox(QStringLiteral("Keep a copy of every game"), this);
    KeepGamesCheck->setToolTip(
        QStringLiteral("Copies LastReplay.rep beside itself, named by date, matchup and map, "
                       "after every game"));
    // With autoDefault off, a focused Add or Remove button does not take Enter from the dialog's
    // default button.
    for (QPushButton* button : {AddFolderBtn, RemoveFolderBtn}) button->setAutoDefault(false);

    // Rows are added in folders_ order, which RemoveFolderBtnClick relies on when it erases by
    // row.
    for (const std::string& folder : folders_) FolderList->addItem(Shown(folder));
    WatchCheck->setChecked(current.Watch);
    KeepGamesCheck->setChecked(current.KeepEveryGame);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddFolderBtn);
    buttons->addWidget(RemoveFolderBtn);
    buttons->addStretch(1);
    auto* folders = new QHBoxLayout;
    folders->addWidget(FolderList, 1);
    folders->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WatchCheck);
    layout->addLayout(folders);
    layout->addWidget(KeepGamesCheck);

    connect(WatchCheck, &QCheckBox::toggled, this, &WatchFoldersBox::UpdateState);
    connect(FolderList, &QListWidget::itemSelectionChanged, this, &WatchFoldersBox::UpdateState);
    connect(AddFolderBtn, &QPushButton::clicked, this, &WatchFoldersBox::AddFolderBtnClick);
    connect(RemoveFolderBtn, &QPushButton::clicked, this, &WatchFoldersBox::RemoveFolderBtnClick);
    // Run once so the first enabled states match the loaded check and folders.
    UpdateState();
}

void WatchFoldersBox::UpdateState() {
    const bool watch = WatchCheck->isChecked();
    FolderList->setEnabled(watch);
    AddFolderBtn->setEnabled(watch);
    // Remove needs a selection, since it erases the selected row.
    RemoveFolderBtn->setEnabled(watch && !FolderList->selectedItems().isEmpty());
    // Only StarCraft's own replay folder holds the file that every game overwrites.
    const bool lastReplay =
        std::any_of(folders_.begin(), folders_.end(), [](const std::string& folder) {
            // Each listed folder is searched on every call, so adding or removing a folder can
            // enable or disable the keep check.
            return !platform::FindFile(folder, kLastReplayName).empty();
        });
    KeepGamesCheck->setEnabled(watch && lastReplay);
}

void WatchFoldersBox::AddFolderBtnClick() {
    // Browsing starts in the folder added last, or in the home folder when the list is empty.
    const QString start = folders_.empty() ? QDir::homePath() : Shown(folders_.back());
    const auto chosen = prompter_.ExistingFolder(this, QStringLiteral("Watch Folder"), start);
    // A dismissed dialog or an empty answer adds nothing.
    if (!chosen || chosen->isEmpty()) return;
    const std::string folder = QFile::encodeName(*chosen).toStdString();
    // Folders are compared as exact byte strings, so one already listed is not added twice.
    if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return;
    folders_.push_back(folder);
    FolderList->addItem(Shown(folder));
    UpdateState();
}

void WatchFoldersBox::RemoveFolderBtnClick() {
    const QList<QListWidgetItem*> selected = FolderList->selectedItems();
    if (selected.isEmpty()) return;
    // Single selection: only the first selected item counts, and its row is the index into
    // folders_.
    const int row = FolderList->row(selected.constFirst());
    folders_.erase(folders_.begin() + row);
    // takeItem only detaches the item from the list; delete frees it.
    delete FolderList->takeItem(row);
    UpdateState();
}

WatchSettings WatchFoldersBox::Result() const {
    WatchSettings settings;
    settings.Watch = WatchCheck->isChecked();
    // With watching off and the list as offered, Folders stays empty, so the offered folders are
    // shown again next time. If the user removed one with watching off, the edited list differs
    // and is stored.
    if (settings.Watch || folders_ != offered_) settings.Folders = folders_;
    // A disabled check is stored as false even when ticked, for example when no listed folder
    // holds the last-replay file.
    settings.KeepEveryGame = KeepGamesCheck->isEnabled() && KeepGamesCheck->isChecked();
    return settings;
}

}  // namespace tallowin
