#pragma once

#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "catalogue/DateTime.h"
#include "editing/AddReplayForm.h"
#include "platform/FileInfo.h"
#include "platform/FileManager.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"
#include "view/ReplayListView.h"

namespace tallowin::test {

// Remembers the files it was asked to show instead of starting a file manager, and answers as
// a desktop with (`works`) or without one would.
struct RecordingFileManager final : FileManager {
    std::vector<std::string> shown;
    bool works = true;
    void ShowFile(const std::string& path, Outcome done) override {
        shown.push_back(path);
        done(works);
    }
};

// The entry that Add makes of `file` when the user changes nothing but the names: the dialog's
// defaults, and the file's date and size.
inline TReplayEntry AddedWithDialogDefaults(const std::string& file) {
    TReplayEntry e;
    e.FileName = file;
    platform::ReadFileInfo(e);
    e.Map = "The Lost Temple";
    e.Platform = {true, "1.08b"};
    TryEncodeTime(0, 30, 0, 0, e.Length);
    return e;
}

// A main window working in a temporary folder of its own, with scripted prompts. Replay files
// for the tests are written below the same folder.
struct EditingWindow {
    TempFolder folder;
    FakePrompter prompter;
    RecordingFileManager fileManager;
    std::unique_ptr<TMainForm> form;

    explicit EditingWindow(std::string scPath = "/games/sc/") {
        TMainForm::Services services;
        services.prompter = &prompter;
        services.catalogueFolder = folder.path().string() + "/";
        services.locateStarCraft = [scPath] { return platform::StarCraftInstall{scPath, ""}; };
        services.fileManager = &fileManager;
        services.animate = false;
        form = std::make_unique<TMainForm>(std::move(services));
        form->show();
        QCoreApplication::processEvents();
    }

    Catalogue& catalogue() { return form->catalogue(); }
    // What the last command said in the status bar.
    QString Status() const { return form->statusBar()->currentMessage(); }

    // Writes a file of `bytes` bytes below the temporary folder and returns its path.
    std::string File(const std::string& relative, std::size_t bytes = 10) const {
        const auto path = folder.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'r');
        return path.string();
    }
    std::string Path(const std::string& relative) const {
        return (folder.path() / relative).string();
    }

    TReplayEntry& AddRow(const std::string& fileName) {
        TReplayEntry& entry = catalogue().AppendEntry();
        entry.FileName = fileName;
        return entry;
    }

    void Select(const std::vector<int>& rows) {
        auto* selection = form->ReplayList->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(form->ReplayList->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form->ReplayList->viewport()->repaint();  // the buttons follow the selection on paint
        QCoreApplication::processEvents();
    }

    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < catalogue().size(); ++i)
            names.push_back(catalogue().Entry(i).FileName);
        return names;
    }

    // Answers the next Add Replay dialog: `fill` sets its controls, then OK is clicked (which
    // does nothing while OK is disabled). Records the dialog's state as it was shown.
    void AnswerDialog(std::function<void(TAddReplayForm&)> fill, bool ok = true) {
        prompter.dialogs.push_back([fill = std::move(fill), ok](QDialog& dialog) {
            auto& form = dynamic_cast<TAddReplayForm&>(dialog);
            if (fill) fill(form);
            if (ok) form.OKBtn->click();
            return form.result();
        });
    }
};

}  // namespace tallowin::test
