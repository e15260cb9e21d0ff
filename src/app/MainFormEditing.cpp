/*
 * Runs the editing commands of the toolbar and of dropped files, each inside Guarded with a fresh
 * EditingContext from Editing. The three adding commands take a WatchAdditions snapshot before the
 * add and pass it to ReportHiddenAdditions after Guarded returns. DeleteFileBtnClick and
 * CleanDeadBtnClick tell the filter afterwards that files changed.
 */
#include <QPointer>

#include "app/MainForm.h"
#include "editing/BulkAddCommands.h"
#include "editing/EntryCommands.h"
#include "editing/RemoveCommands.h"
#include "platform/FileManager.h"
#include "search/ListFilterModel.h"

namespace tallowin {
namespace {

// Built anew for each command, so it carries the settings and paths of that moment.
EditingContext Editing(TMainForm& form) {
    return {&form,
            form.prompter(),
            form.catalogue(),
            form.scPath(),
            form.settings().ReadReplayFacts,
            &form.texts()};
}

}  // namespace

void TMainForm::AddReplayBtnClick() {
    const AddWatch watch = WatchAdditions();
    Guarded([this] { AddReplay(Editing(*this)); });
    ReportHiddenAdditions(watch);
}

void TMainForm::PropertiesBtnClick() {
    Guarded([this] { EditProperties(Editing(*this), SelectedRows()); });
}

void TMainForm::AddDirBtnClick() {
    const AddWatch watch = WatchAdditions();
    Guarded([this] { AddFolder(Editing(*this), FDFolder); });
    ReportHiddenAdditions(watch);
}

void TMainForm::FileDropFMDragDrop(const std::vector<std::string>& paths) {
    const AddWatch watch = WatchAdditions();
    Guarded([this, &paths] { AddDroppedFiles(Editing(*this), paths); });
    ReportHiddenAdditions(watch);
}

void TMainForm::ExploreBtnClick() {
    // The file manager may answer after the window has gone.
    Guarded([this] {
        ExploreEntry(fileManager(), catalogue(), SelectedRows(),
                     [window = QPointer<TMainForm>(this)](const QString& text) {
                         if (window) window->ShowStatus(text);
                     });
    });
}

void TMainForm::DeleteBtnClick() {
    Guarded([this] { DeleteEntries(Editing(*this), SelectedRows()); });
}

void TMainForm::DeleteFileBtnClick() {
    Guarded([this] {
        if (const QString report = DeleteEntryFiles(Editing(*this), SelectedRows());
            !report.isEmpty())
            ShowStatus(report);
    });
    // Runs after Guarded returns, whatever the command did, so the filter can reconsider which
    // files exist.
    Filter->FilesChanged();
}

void TMainForm::CleanDeadBtnClick() {
    Guarded([this] {
        if (const QString report = CleanDeadEntries(Editing(*this), FDFolder); !report.isEmpty())
            ShowStatus(report);
    });
    Filter->FilesChanged();
}

}  // namespace tallowin
