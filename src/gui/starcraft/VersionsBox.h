#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "catalogue/WatchReplaySettings.h"
#include "starcraft/VersionValue.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tallowin {

class Prompter;

// The part of the settings dialog that edits the StarCraft versions: their names, folders,
// registry files and the replay format each plays, and the name "Watch replay" copies under.
// Nothing is written here; the dialog stores the changes on OK.
class VersionsBox final : public QWidget {
    Q_OBJECT

public:
    // `versions`: as the catalogue file holds them; `scPath`: where the browse dialogs start
    // when a field is empty.
    VersionsBox(std::vector<StoredVersion> versions, const WatchReplaySettings& watch,
                std::string scPath, Prompter& prompter, QWidget* parent = nullptr);

    QListWidget* VersionsList = nullptr;
    QLineEdit* FolderEdit = nullptr;
    QToolButton* FolderBrowseBtn = nullptr;
    QLineEdit* RegFileEdit = nullptr;
    QToolButton* FileBrowseBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    // The format of the replays the selected version plays, for "Watch replay" to pick it.
    QComboBox* FormatCombo = nullptr;
    QLineEdit* CopyNameEdit = nullptr;

    void VersionsListClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void FolderBrowseBtnClick();
    void FileBrowseBtnClick();
    // Backspace and Delete empty the read-only field; true when the key was taken.
    bool FolderEditKeyDown(QLineEdit* field, int key);
    void FormatComboChange(int item);

    // The versions as the list holds them now, in its order.
    const std::vector<StoredVersion>& Versions() const { return versions_; }
    // What was added, changed and removed since the box opened.
    VersionChanges Changes() const;
    // False while the selected version has neither a folder nor a registry file.
    bool Complete() const { return complete_; }
    // The copy's name as typed (made a file name) and the marks of the versions listed.
    WatchReplaySettings WatchReplay() const;

signals:
    // The selected version got or lost its last part: the dialog may not end with OK without.
    void completeChanged(bool complete);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SelectedRow() const;
    void StoreSelected(const VersionLocation& location);
    std::vector<std::string> VersionNames() const;

    std::string scPath_;
    Prompter& prompter_;
    // The versions as the file held them when the box opened, and as edited since, row by row
    // of VersionsList.
    std::vector<StoredVersion> opened_;
    std::vector<StoredVersion> versions_;
    std::vector<ReplayFormat> marks_;  // row by row of VersionsList
    // The selected version.
    VersionLocation shown_;
    bool complete_ = true;
};

}  // namespace tallowin
