/*
 * Adds replays in bulk. AddFolder asks for a folder and whether to walk its subfolders, then
 * collects its "*.rep" files. AddDroppedFiles keeps only the replays among the dropped paths. Both
 * pass their list to AppendAndReport, which appends the entries to the catalogue and then shows
 * one warning for the skipped and the unreadable files. A single progress object serves both the
 * folder walk and the appending, and it is closed before any warning appears.
 */
#include "editing/BulkAddCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "desktop/Prompter.h"
#include "editing/BulkAdd.h"
#include "editing/BulkAddProgress.h"
#include "games/GameFactsReading.h"
#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"
#include "view/QtText.h"

#include <functional>
#include <utility>

namespace tallowin {
namespace {

void AppendAndReport(const EditingContext& context, std::vector<std::string> files,
                     BulkAddProgress& progress) {
    // A replay whose facts cannot be read is still added, with the plain values of bulk adding.
    std::vector<std::string> unreadable;
    platform::FolderFileInfoReader readFileInfo;
    // The reader holds readFileInfo by reference, so readFileInfo must stay alive until
    // AppendReplayFiles returns. With ReadReplayFacts set, each entry also gets its game facts,
    // and a failure records the file name with its reason.
    FileInfoReader readInfo = std::ref(readFileInfo);
    if (context.ReadReplayFacts) {
        readInfo = [&unreadable, &readFileInfo](TReplayEntry& entry) {
            readFileInfo(entry);
            if (const auto error = FillGameFacts(entry))
                unreadable.push_back(entry.FileName + ": " + *error);
        };
    }
    const BulkAddResult result = AppendReplayFiles(
        context.catalogue, std::move(files), readInfo,
        [&progress](std::size_t done, std::size_t total) { return progress.Files(done, total); });
    // The modal progress dialog is gone before the warning opens.
    progress.Close();

    std::string text;
    if (!result.Skipped.empty()) {
        text = ListMessage("These files were not added, as they no longer exist or are not files:",
                           result.Skipped);
    }
    // When both lists have files, they share one message with a blank line between them.
    if (!unreadable.empty()) {
        if (!text.empty()) text += "\n\n";
        text += ListMessage(
            "The game facts of these replays could not be read; they were added without them:",
            unreadable);
    }
    if (text.empty()) return;
    context.prompter.Message(context.parent, Prompter::Icon::Warning,
                             QCoreApplication::applicationName(), ToQString(text), QMessageBox::Ok,
                             QMessageBox::Ok);
}

}  // namespace

void AddFolder(const EditingContext& context, std::string& lastFolder) {
    const QString start =
        lastFolder.empty() ? QDir::homePath() : QFile::decodeName(lastFolder.c_str());
    const auto chosen =
        context.prompter.ExistingFolder(context.parent, QStringLiteral("Browse for Folder"), start);
    if (!chosen) return;
    // The choice is remembered at once, even if the walk that follows is cancelled.
    lastFolder = QFile::encodeName(*chosen).toStdString();

    const bool subfolders =
        context.prompter.Message(
            context.parent, Prompter::Icon::Question, QStringLiteral("Confirm"),
            QStringLiteral("Do you wish to iterate the subfolders aswell?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;

    BulkAddProgress progress(context.parent);
    platform::FolderWalkResult walk = platform::CollectFiles(
        lastFolder, "*.rep", subfolders,
        [&progress](const std::string& folder) { return progress.Folder(folder); });
    // A cancelled folder walk adds nothing.
    if (walk.Cancelled) {
        progress.Close();
        return;
    }
    AppendAndReport(context, std::move(walk.Files), progress);
}

void AddDroppedFiles(const EditingContext& context, const std::vector<std::string>& paths) {
    std::vector<std::string> replays = DroppedReplays(paths);
    // When no replays were dropped, no progress dialog is created.
    if (replays.empty()) return;
    BulkAddProgress progress(context.parent);
    AppendAndReport(context, std::move(replays), progress);
}

}  // namespace tallowin
