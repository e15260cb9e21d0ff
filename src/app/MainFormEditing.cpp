#include <QPointer>
#include <exception>

#include "app/MainForm.h"
#include "editing/BulkAddCommands.h"
#include "editing/EntryCommands.h"
#include "editing/RemoveCommands.h"
#include "platform/FileManager.h"

namespace tallowin {
namespace {

EditingContext Editing(TMainForm& form) {
    return {&form, form.prompter(), form.catalogue(), form.SCPath, form.Settings.ReadReplayFacts,
            &form.texts()};
}

// An error a command does not handle ends it and shows in the error box; it must not leave
// through the event loop.
template <typename Command>
void Run(TMainForm& form, Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        form.ShowError(error);
    }
}

}  // namespace

FileManager& TMainForm::fileManager() {
    return services_.fileManager ? *services_.fileManager : SystemFileManager();
}

void TMainForm::AddReplayBtnClick() {
    const AddWatch watch = WatchAdditions();
    Run(*this, [this] { AddReplay(Editing(*this)); });
    ReportHiddenAdditions(watch);
}

void TMainForm::PropertiesBtnClick() {
    Run(*this, [this] { EditProperties(Editing(*this), SelectedRows()); });
}

void TMainForm::AddDirBtnClick() {
    const AddWatch watch = WatchAdditions();
    Run(*this, [this] { AddFolder(Editing(*this), FDFolder); });
    ReportHiddenAdditions(watch);
}

void TMainForm::FileDropFMDragDrop(const std::vector<std::string>& paths) {
    const AddWatch watch = WatchAdditions();
    Run(*this, [this, &paths] { AddDroppedFiles(Editing(*this), paths); });
    ReportHiddenAdditions(watch);
}

void TMainForm::ExploreBtnClick() {
    // The file manager may answer after the window has gone.
    Run(*this, [this] {
        ExploreEntry(fileManager(), catalogue(), SelectedRows(),
                     [window = QPointer<TMainForm>(this)](const QString& text) {
                         if (window) window->ShowStatus(text);
                     });
    });
}

void TMainForm::DeleteBtnClick() {
    Run(*this, [this] { DeleteEntries(Editing(*this), SelectedRows()); });
}

void TMainForm::DeleteFileBtnClick() {
    Run(*this, [this] { DeleteEntryFiles(Editing(*this), SelectedRows()); });
}

void TMainForm::CleanDeadBtnClick() {
    Run(*this, [this] {
        if (const QString report = CleanDeadEntries(Editing(*this), FDFolder); !report.isEmpty())
            ShowStatus(report);
    });
}

}  // namespace tallowin
