#pragma once

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QStatusBar>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"
#include "view/ReplayListView.h"

namespace tallowin::test {

// A main window in a folder of its own with scripted prompts, for the search and exchange
// commands.
struct TestWindow {
    TempFolder folder;
    FakePrompter prompter;
    std::unique_ptr<TMainForm> form;

    explicit TestWindow(AtomicFileWriter* writer = nullptr) {
        TMainForm::Services services;
        services.prompter = &prompter;
        services.catalogueFolder = folder.path().string() + "/";
        services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
        services.fileWriter = writer;
        services.animate = false;
        form = std::make_unique<TMainForm>(std::move(services));
        form->show();
        QCoreApplication::processEvents();
    }

    Catalogue& rows() { return form->catalogue(); }

    void Select(const std::vector<int>& positions) {
        auto* selection = form->ReplayList->selectionModel();
        for (const int row : positions) {
            selection->select(form->ReplayList->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    std::vector<std::size_t> Selected() const { return form->SelectedRows(); }
    // What the last command said in the status bar.
    QString Status() const { return form->statusBar()->currentMessage(); }
};

}  // namespace tallowin::test
