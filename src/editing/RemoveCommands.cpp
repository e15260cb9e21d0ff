/*
 * Carries out the commands that take entries out of the catalogue or act on their files, asking
 * and reporting through the context's prompter. Before any file is checked or removed, entry names
 * are turned into local paths through a resolver, but every message shows the entry's own name.
 * Removing files first splits the rows into deletable and refused ones, asks once, then drops only
 * the rows whose file is really gone. Cleaning can hand the missing rows to RelinkMissingEntries
 * before asking, then finds dead and duplicate rows again, since relinking changes names.
 */
#include "editing/RemoveCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>
#include <string>

#include "editing/BulkAdd.h"
#include "editing/CleanDead.h"
#include "editing/FileNameRules.h"
#include "editing/GameCommands.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FileManager.h"
#include "platform/FileRemoval.h"
#include "platform/Prompter.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

bool Confirmed(const EditingContext& context, const QString& question) {
    // Yes is the default button, so Enter confirms; any other answer, No included, gives false.
    return context.prompter.Message(context.parent, Prompter::Icon::Error, QStringLiteral("Error"),
                                    question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Yes) == QMessageBox::Yes;
}

// Why Delete File must not delete what the entry names; nothing when it may. A missing file
// may lose its row: there is nothing left to delete.
std::optional<std::string> DeleteRefusal(const std::string& file) {
    // `file` is the local file: a Windows name has been followed through the Wine prefix.
    if (!IsReplayFileName(file)) return "not a replay file: the name does not end in .rep";
    // Only a path that exists but is no regular file is refused here; a missing path passes, goes
    // to the delete and then loses its row, as nothing is left.
    if (platform::PathExists(file) && !platform::IsExistingRegularFile(file))
        return "not a regular file";
    return std::nullopt;
}

// The files a question names: one by itself, several under their count.
std::string NamedFiles(const std::vector<std::string>& files) {
    // One file gives its bare name; three give ListMessage's list headed "3 files:".
    if (files.size() == 1) return files.front();
    return ListMessage(std::to_string(files.size()) + " files:", files);
}

std::vector<std::string> FileNamesOf(const Catalogue& catalogue,
                                     const std::vector<std::size_t>& positions) {
    std::vector<std::string> names;
    names.reserve(positions.size());
    // Names come in the order of `positions`, so the list lines up with the rows it was made for.
    for (std::size_t position : positions) names.push_back(catalogue.Entry(position).FileName);
    return names;
}

QString CleanDeadQuestion(const CleanDeadRows& rows) {
    QStringList parts;
    if (!rows.Dead.empty())
        parts << CountText(rows.Dead.size(), "entry whose replay file is missing",
                           "entries whose replay files are missing");
    if (!rows.Duplicates.empty())
        parts << CountText(rows.Duplicates.size(), "duplicate entry", "duplicate entries");
    return QStringLiteral("Remove %1 from the list?\nNo file on the disk is touched.")
        .arg(parts.join(QStringLiteral(" and ")));
}

QString CleanDeadDetails(const Catalogue& catalogue, const CleanDeadRows& rows) {
    constexpr std::size_t kAll = static_cast<std::size_t>(-1);
    std::string details;
    if (!rows.Dead.empty())
        details = ListMessage("Replay files missing:", FileNamesOf(catalogue, rows.Dead), kAll);
    if (!rows.Duplicates.empty()) {
        // A blank line parts the two lists only when both are there.
        if (!details.empty()) details += "\n\n";
        details += ListMessage(
            "Listed before (duplicates):", FileNamesOf(catalogue, rows.Duplicates), kAll);
    }
    return ToQString(details);
}

QString CleanDeadReport(const CleanDeadRows& rows) {
    QStringList parts;
    // With two dead rows and one duplicate this reads "Removed " and the two CountText phrases
    // joined by " and ".
    if (!rows.Dead.empty()) parts << CountText(rows.Dead.size(), "dead entry", "dead entries");
    if (!rows.Duplicates.empty())
        parts << CountText(rows.Duplicates.size(), "duplicate", "duplicates");
    return QStringLiteral("Removed ") + parts.join(QStringLiteral(" and "));
}

}  // namespace

void DeleteEntries(const EditingContext& context, const std::vector<std::size_t>& selected) {
    if (!Confirmed(context,
                   QStringLiteral("Are you sure want delete the replay(s) from the list?")))
        return;
    context.catalogue.DeleteRows(selected);
}

void DeleteEntryFiles(const EditingContext& context, const std::vector<std::size_t>& selected) {
    std::vector<std::size_t> deletable;
    std::vector<std::string> kept;
    platform::EntryPathResolver resolver;
    for (std::size_t position : selected) {
        const std::string& file = context.catalogue.Entry(position).FileName;
        // The refusal is judged on the local path, but the kept line shows the entry's own name
        // with the reason in brackets.
        if (const auto refusal = DeleteRefusal(resolver.Local(file))) {
            kept.push_back(file + " (" + *refusal + ")");
        } else {
            deletable.push_back(position);
        }
    }
    // With nothing deletable no question is asked and the run falls through to the warning that
    // lists every refused file; a No returns before any file is touched or any refusal is shown.
    if (!deletable.empty()) {
        const std::string question =
            "Are you sure want delete the replay file(s) from the Hard Drive?\nWarning! There is "
            "no way to restore them later\n\n" +
            NamedFiles(FileNamesOf(context.catalogue, deletable));
        if (!Confirmed(context, ToQString(question))) return;
    }
    std::vector<std::size_t> gone;
    for (std::size_t position : deletable) {
        const std::string& file = context.catalogue.Entry(position).FileName;
        const std::string local = resolver.Local(file);
        const std::error_code error = platform::DeleteFilePermanently(local);
        // A failed delete still counts as done when the path no longer exists, which covers a file
        // that was missing before the command.
        if (!error || !platform::PathExists(local)) {
            gone.push_back(position);
        } else {
            kept.push_back(file + " (" + error.message() + ")");
        }
    }
    // Rows are removed once, after every delete, so the positions gathered above still name the
    // rows they were taken from.
    context.catalogue.DeleteRows(std::move(gone));
    if (kept.empty()) return;
    context.prompter.Message(
        context.parent, Prompter::Icon::Warning, QCoreApplication::applicationName(),
        ToQString(ListMessage("These files were not deleted and stay in the list:", kept)),
        QMessageBox::Ok, QMessageBox::Ok);
}

QString CleanDeadEntries(const EditingContext& context, std::string& lastFolder) {
    Catalogue& catalogue = context.catalogue;
    // A lambda, so the same test with a fresh resolver can run again after relinking has changed
    // file names.
    const auto findRows = [&catalogue] {
        platform::EntryPathResolver resolver;
        return DeadAndDuplicateRows(catalogue, [&resolver](const std::string& name) {
            return platform::IsExistingRegularFile(resolver.Local(name));
        });
    };
    CleanDeadRows rows = findRows();
    if (!rows.Dead.empty()) {
        // Moved replays keep their notes when they are found again; removed entries lose them.
        const auto search = context.prompter.Message(
            context.parent, Prompter::Icon::Question,
            QStringLiteral("Clean dead and duplicate files"),
            QStringLiteral("%1. Look for them in a folder first? Entries found there keep their "
                           "notes.")
                .arg(CountText(rows.Dead.size(), "entry's replay file is missing",
                               "entries' replay files are missing")),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Cancel or closing the question ends the command with an empty summary and nothing
        // removed.
        if (search == QMessageBox::Cancel || search == QMessageBox::Escape) return {};
        if (search == QMessageBox::Yes) {
            const QString found = RelinkMissingEntries(context, lastFolder, rows.Dead);
            rows = findRows();
            // When relinking found every dead file and no duplicates remain, the relink summary is
            // what the status bar shows.
            if (rows.Empty()) return found;
        }
    }
    if (rows.Empty())
        return QStringLiteral("Nothing to remove: every entry names an existing file, none twice");
    const auto answer = context.prompter.DetailedMessage(
        context.parent, Prompter::Icon::Question, QStringLiteral("Clean dead and duplicate files"),
        CleanDeadQuestion(rows), CleanDeadDetails(catalogue, rows),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default here, so only an explicit Yes removes rows; anything else returns an empty
    // summary.
    if (answer != QMessageBox::Yes) return {};
    catalogue.DeleteRows(rows.All());
    return CleanDeadReport(rows);
}

void ExploreEntry(FileManager& fileManager, const Catalogue& catalogue,
                  const std::vector<std::size_t>& selected,
                  std::function<void(const QString&)> report) {
    // An empty selection does nothing and the report is never called.
    if (selected.empty()) return;
    const std::string& path = catalogue.Entry(selected.front()).FileName;
    // A Windows name is shown where the Wine prefix keeps its file; the report keeps the name.
    auto outcome = [report = std::move(report), shown = ToQString(path)](bool done) {
        // `done` picks the text; both show the entry's stored name, not the local path handed to
        // ShowFile.
        report(done ? QStringLiteral("Showing %1 in the file manager").arg(shown)
                    : QStringLiteral("No file manager could be started to show %1").arg(shown));
    };
    fileManager.ShowFile(platform::LocalEntryPath(path), std::move(outcome));
}

}  // namespace tallowin
