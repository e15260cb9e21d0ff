#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editing/RenamePlan.h"
#include "editing/RenameTemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace tallowin {

class Prompter;
class RenamePreviewModel;

// One file the dialog may rename: its catalogue row, its local path and the facts the template's
// fields read.
struct RenameCandidate {
    std::size_t Row = 0;
    std::string From;
    RenameFacts Facts;
    // Facts.Start is the game's own start, read from the replay, rather than the file's date.
    bool StartRead = false;
    // Its own folder when the dialog opened: the base of "each file's own folder", so that a
    // template applied twice gives the same paths rather than folders in folders.
    std::string OwnFolder;
};

// "Rename and sort files": a template, a base folder and a placeholder give each file a new
// path; the preview shows every file's old and new path and what will happen to it before
// anything moves. Apply and Undo are the main window's (they move files and save the catalogue);
// the dialog only asks for them.
class RenameFilesForm final : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        // The batch as the disk allows it (numbers for taken names, skipped files).
        std::function<std::vector<RenameItem>(const std::vector<RenameRequest>&)> Plan;
        // Moves the files; returns what the status line says of it.
        std::function<QString(const std::vector<RenameItem>&)> Apply;
        // Undoes the batch Apply made last; returns what the status line says of it.
        std::function<QString()> Undo;
    };
    RenameFilesForm(QWidget* parent, Prompter& prompter, std::vector<RenameCandidate> candidates,
                    const QStringList& templates, Actions actions);
    ~RenameFilesForm() override;

    QString TemplateText() const;

    QComboBox* TemplateBox = nullptr;
    QLabel* TemplateError = nullptr;
    QRadioButton* OwnFolderBtn = nullptr;
    QRadioButton* OneFolderBtn = nullptr;
    QLineEdit* BaseFolder = nullptr;
    QToolButton* BrowseBtn = nullptr;
    QLineEdit* Placeholder = nullptr;
    QTableView* Preview = nullptr;
    QLabel* Summary = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* UndoBtn = nullptr;

    // The templates offered when the user has used none.
    static QStringList DefaultTemplates();

    // True while the games' start times are read from the replays.
    bool Reading() const { return reader_.isRunning(); }

private:
    void Refresh();
    // {date} and {time} give the game's start when the replay tells it: the replays are read on
    // other threads, the preview showing the files' dates until they are.
    void ReadStartTimes();
    void StartTimesRead();
    void ApplyBtnClick();
    void UndoBtnClick();
    void BrowseBtnClick();

    Prompter& prompter_;
    std::vector<RenameCandidate> candidates_;
    std::vector<std::string> before_;  // each file's path before the last Apply, for Undo
    Actions actions_;
    RenamePreviewModel* model_ = nullptr;
    std::vector<RenameItem> plan_;
    QFutureWatcher<std::optional<double>> reader_;
    std::vector<std::size_t> reading_;  // the candidates being read, in the reader's order
};

}  // namespace tallowin
