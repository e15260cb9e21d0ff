/*
 * Handlers for the commands that add, edit, explore and delete catalogue entries. Each handler
 * builds a fresh EditingContext from the form and runs the command inside Guarded. The commands
 * that add entries first record the catalogue size and the status message. They then report any
 * new rows that the current filter hides. OpenGivenFiles brings the window forward and splits the
 * paths it is handed: .rif files are offered for import, and everything else goes through the drop
 * handler.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include "app/MainForm.h"
#include "desktop/FileManager.h"
#include "editing/BulkAddCommands.h"
#include "editing/EntryCommands.h"
#include "editing/MapNameList.h"
#include "editing/RemoveCommands.h"
#include "search/ListFilterModel.h"

namespace tallowin {
namespace {

// Built again at each call, so a command sees the current ReadReplayFacts setting, scPath and
// catalogue rather than values stored from an earlier call.
EditingContext Editing(TMainForm& form) {
    return {&form,
            form.prompter(),
            form.catalogue(),
            form.scPath(),
            form.settings().ReadReplayFacts,
            &form.texts()};
}

}  // namespace

MapNameList& TMainForm::MapNames() {
    // Created on first use with the current SCPath and parented to the form; every later call
    // returns that same list.
    if (!maps_) maps_ = new MapNameList(SCPath, this);
    return *maps_;
}

void TMainForm::AddReplayBtnClick() {
    // The watch is taken before the command runs, because new entries are appended. With 100 rows
    // before and 103 after, only rows 100 to 102 are checked against the filter.
    const AddWatch watch = WatchAdditions();
    Guarded([this] { AddReplay(Editing(*this), MapNames()); });
    ReportHiddenAdditions(watch);
}

void TMainForm::PropertiesBtnClick() {
    Guarded([this] { EditProperties(Editing(*this), MapNames(), SelectedRows()); });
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

void TMainForm::OpenGivenFiles(const std::vector<std::string>& paths) {
    // A minimized window is restored first, so that the raise and activate calls act on a visible
    // window.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    std::vector<std::string> replays;
    std::vector<QString> entryFiles;
    for (const std::string& path : paths) {
        // decodeName makes a QString for the case-insensitive ".rif" test only. The other paths
        // keep their original bytes and go through the drop handler, so hidden additions are
        // reported for them too.
        const QString file = QFile::decodeName(path.c_str());
        if (file.endsWith(QLatin1String(".rif"), Qt::CaseInsensitive))
            entryFiles.push_back(file);
        else
            replays.push_back(path);
    }
    if (!replays.empty()) FileDropFMDragDrop(replays);
    if (entryFiles.empty()) return;
    // Asked once control is back in the event loop: the start that handed the files over is not
    // kept waiting for the answer.
    QTimer::singleShot(0, this, [this, entryFiles] {
        for (const QString& file : entryFiles) {
            // Nobody chose the file in this window: it came from a file manager or a start.
            Guarded([this, &file] {
                if (prompter().Message(
                        this, Prompter::Icon::Question, QApplication::applicationName(),
                        QStringLiteral("Import the entries of %1 into the catalogue?")
                            .arg(QDir::toNativeSeparators(file)),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
                    ImportEntriesFrom(file);
            });
        }
    });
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
    // The filter is told that the files changed once the command returns, since rows may now point
    // at removed files.
    Filter->FilesChanged();
}

void TMainForm::CleanDeadBtnClick() {
    Guarded([this] {
        if (const QString report = CleanDeadEntries(Editing(*this), FDFolder); !report.isEmpty())
            ShowStatus(report);
    });
    // Cleaning dead entries changes which files the catalogue points at, so the filter is told
    // here as well.
    Filter->FilesChanged();
}

}  // namespace tallowin
