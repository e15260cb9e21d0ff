#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "catalogue/WatchSettings.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace tallowin {

class Prompter;

// The part of the settings dialog that chooses the watched replay folders and whether every
// game StarCraft records is kept.
class WatchFoldersBox final : public QWidget {
    Q_OBJECT

public:
    // `offered`: the folders shown while the user has chosen none.
    WatchFoldersBox(const WatchSettings& current, std::vector<std::string> offered,
                    Prompter& prompter, QWidget* parent = nullptr);

    QCheckBox* WatchCheck = nullptr;
    QListWidget* FolderList = nullptr;
    QPushButton* AddFolderBtn = nullptr;
    QPushButton* RemoveFolderBtn = nullptr;
    QCheckBox* KeepGamesCheck = nullptr;

    void AddFolderBtnClick();
    void RemoveFolderBtnClick();
    // Enables the controls as the choices stand.
    void UpdateState();

    // What is to be stored: the folders only when watching is on or they are not the offered
    // ones, so that an untouched dialog stores nothing.
    WatchSettings Result() const;

private:
    std::vector<std::string> offered_;
    std::vector<std::string> folders_;
    Prompter& prompter_;
};

}  // namespace tallowin
