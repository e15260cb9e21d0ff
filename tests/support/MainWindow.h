#pragma once

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QStatusBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "support/FakePrompter.h"
#include "support/Files.h"
#include "support/RecordingServices.h"
#include "support/TempFolder.h"
#include "view/ReplayListView.h"

namespace tallowin::test {

// A main window working in a temporary folder of its own, with scripted prompts, no animation
// and no StarCraft installed. The fixtures of each subsystem build on it: they change
// `services` (the recorders below are there to be wired in) and open it.
struct MainWindow {
    TempFolder folder;
    FakePrompter prompter;
    RecordingFileManager fileManager;
    RecordingLauncher launcher;
    TMainForm::Services services;
    std::unique_ptr<TMainForm> form;
    std::vector<QString> reports;  // every status bar message, in order

    // Opened at once; with Later, by the fixture once it has set its services.
    struct Later {};
    MainWindow() : MainWindow(Later{}) { Open(); }
    explicit MainWindow(Later) {
        services.prompter = &prompter;
        services.catalogueFolder = folder.path().string() + "/";
        services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
        services.animate = false;
    }

    // A start of the program with `services`, on the catalogue file as it stands.
    void Open() {
        form.reset();
        form = std::make_unique<TMainForm>(services);
        QObject::connect(form->statusBar(), &QStatusBar::messageChanged,
                         [this](const QString& text) {
                             if (!text.isEmpty()) reports.push_back(text);
                         });
        form->show();
        QCoreApplication::processEvents();
    }

    Catalogue& catalogue() { return form->catalogue(); }
    std::filesystem::path CataloguePath() const {
        return folder.path() / TMainForm::kCatalogueFileName;
    }
    std::string CatalogueText() const { return ReadFile(CataloguePath()); }
    // What the last command said in the status bar.
    QString Status() const { return form->statusBar()->currentMessage(); }

    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < catalogue().size(); ++i)
            names.push_back(catalogue().Entry(i).FileName);
        return names;
    }

    std::vector<std::size_t> Selected() const { return form->SelectedRows(); }
    // Selects exactly these rows, as the user would.
    void Select(const std::vector<int>& rows) {
        auto* selection = form->ReplayList->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(form->ReplayList->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Paint();  // the buttons follow the selection on paint
    }
    void Paint() {
        form->ReplayList->viewport()->repaint();
        QCoreApplication::processEvents();
    }
};

}  // namespace tallowin::test
