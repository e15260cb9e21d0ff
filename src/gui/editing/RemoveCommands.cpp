/*
 * Carries out the removal commands: delete from the list, Delete File, clean dead and duplicate
 * entries, and show an entry in the file manager. Delete File sorts the selection into three
 * groups: files to delete, entries whose file stays because unselected entries name it, and
 * refused entries. It asks once, then tries the trash or permanent deletion for each file, asks
 * again about files the trash refused, and removes every entry whose file is gone. Cleaning offers
 * to relink missing replays first and then finds the rows again. The commands returning text give
 * a status line, which is empty when the user stopped.
 */
#include "editing/RemoveCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "desktop/FileManager.h"
#include "desktop/Prompter.h"
#include "editing/BulkAdd.h"
#include "editing/CleanDead.h"
#include "editing/FileNameRules.h"
#include "editing/FileTrash.h"
#include "editing/GameCommands.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FileRemoval.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// Asked under an error icon with the title Error; Yes is the default button, and any other answer
// counts as no.
bool Confirmed(const EditingContext& context, const QString& question) {
    return context.prompter.Message(context.parent, Prompter::Icon::Error, QStringLiteral("Error"),
                                    question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Yes) == QMessageBox::Yes;
}

// Why Delete File must not delete what the entry names; nothing when it may. A missing file
// may lose its row: there is nothing left to delete.
std::optional<std::string> DeleteRefusal(const std::string& file) {
    // `file` is the local file: a Windows name has been followed through the Wine prefix.
    if (!IsReplayFileName(file)) return "not a replay file: the name does not end in .rep";
    // A path that does not exist passes this test, so its row can go with nothing to delete.
    if (platform::PathExists(file) && !platform::IsExistingRegularFile(file))
        return "not a regular file";
    return std::nullopt;
}

// The files a question names: one by itself, several under their count.
std::string NamedFiles(const std::vector<std::string>& files) {
    // Example: one file gives its name alone; three give a list headed "3 files:".
    if (files.size() == 1) return files.front();
    return ListMessage(std::to_string(files.size()) + " files:", files);
}

std::vector<std::string> FileNamesOf(const Catalogue& catalogue,
                                     const std::vector<std::size_t>& positions) {
    std::vector<std::string> names;
    names.reserve(positions.size());
    for (std::size_t position : positions) names.push_back(catalogue.Entry(position).FileName);
    return names;
}

// Example: 2 dead entries and 1 duplicate give two count phrases joined by "and"; one kind alone
// gives one phrase.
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
        if (!details.empty()) details += "\n\n";
        details += ListMessage(
            "Listed before (duplicates):", FileNamesOf(catalogue, rows.Duplicates), kAll);
    }
    return ToQString(details);
}

QString CleanDeadReport(const CleanDeadRows& rows) {
    QStringList parts;
    if (!rows.Dead.empty()) parts << CountText(rows.Dead.size(), "dead entry", "dead entries");
    if (!rows.Duplicates.empty())
        parts << CountText(rows.Duplicates.size(), "duplicate", "duplicates");
    // The parts are joined the same way, after the word Removed.
    return QStringLiteral("Removed ") + parts.join(QStringLiteral(" and "));
}

}  // namespace

void DeleteEntries(const EditingContext& context, const std::vector<std::size_t>& selected) {
    // Only rows go; no file on the disk is touched.
    if (!Confirmed(context,
                   QStringLiteral("Are you sure want delete the replay(s) from the list?")))
        return;
    context.catalogue.DeleteRows(selected);
}

QString DeleteEntryFiles(const EditingContext& context, const std::vector<std::size_t>& selected) {
    Catalogue& catalogue = context.catalogue;
    platform::EntryPathResolver resolver;
    // The files that entries staying in the list name: deleting one would leave them dead.
    std::unordered_set<std::string> stillNamed;
    {
        // A flag per row marks the selection, so the rows that stay are collected in one pass;
        // each selected position must be below catalogue.size().
        std::vector<bool> chosen(catalogue.size());
        for (std::size_t position : selected) chosen[position] = true;
        for (std::size_t row = 0; row < catalogue.size(); ++row) {
            if (!chosen[row])
                stillNamed.insert(
                    platform::FileIdentityKey(resolver.Local(catalogue.Entry(row).FileName)));
        }
    }
    // Each file once, however many selected entries name it.
    struct File {
        std::string name;   // as the first entry names it
        std::string local;  // where it is on this system
        std::vector<std::size_t> rows;
    };
    std::vector<File> files;
    std::unordered_map<std::string, std::size_t> fileOf;
    std::vector<std::size_t> shared;  // entries that go while their file stays
    std::vector<std::string> kept;
    for (std::size_t position : selected) {
        const std::string& name = catalogue.Entry(position).FileName;
        std::string local = resolver.Local(name);
        // Refused entries stay in the list and are reported with their reason at the end.
        if (const auto refusal = DeleteRefusal(local)) {
            kept.push_back(name + " (" + *refusal + ")");
            continue;
        }
        std::string key = platform::FileIdentityKey(local);
        // An entry whose file a staying entry also names leaves the list, but its file is not
        // touched.
        if (stillNamed.contains(key)) {
            shared.push_back(position);
            continue;
        }
        // The first selected entry naming a file makes its record; later ones only add their rows,
        // so the file is deleted once and all its rows go with it.
        const auto [at, fresh] = fileOf.try_emplace(std::move(key), files.size());
        if (fresh) files.push_back({name, std::move(local), {}});
        files[at->second].rows.push_back(position);
    }

    // TrashAvailable is asked only when a file is to go, since on Linux it may create folders.
    const bool trash = !files.empty() && TrashAvailable();
    // With nothing to delete and nothing shared no question is asked; only the refusals remain,
    // reported below.
    if (!files.empty() || !shared.empty()) {
        std::string question;
        if (!files.empty()) {
            std::vector<std::string> names;
            for (const File& file : files) names.push_back(file.name);
            question = (trash ? "Are you sure want move the replay file(s) to the trash?\nThe "
                                "file manager can restore them from there."
                              : "Are you sure want delete the replay file(s) from the Hard "
                                "Drive?\nWarning! There is no way to restore them later") +
                       std::string("\n\n") + NamedFiles(names);
        }
        if (!shared.empty()) {
            if (!question.empty()) question += "\n\n";
            question += ListMessage(
                "These entries leave the list, but their files stay: other entries still name "
                "them.",
                FileNamesOf(catalogue, shared));
        }
        // A No returns an empty status and leaves every entry and file as they were.
        if (!Confirmed(context, ToQString(question))) return {};
    }

    // Shared entries go whatever happens to the files.
    std::vector<std::size_t> gone = shared;
    std::size_t removedFiles = 0;
    std::vector<const File*> notTrashed;
    const auto removed = [&](const File& file) {
        gone.insert(gone.end(), file.rows.begin(), file.rows.end());
        ++removedFiles;
    };
    for (const File& file : files) {
        // A file already gone still counts as removed, and as trashed in the report when the trash
        // is in use.
        if (!platform::PathExists(file.local)) {
            removed(file);  // gone already: only its entries are left to remove
            continue;
        }
        if (!trash) {
            const std::error_code error = platform::DeleteFilePermanently(file.local);
            // An error with the file gone anyway still counts as removed; only a file still
            // present is kept, with the error message.
            if (!error || !platform::PathExists(file.local)) {
                removed(file);
            } else {
                kept.push_back(file.name + " (" + error.message() + ")");
            }
            continue;
        }
        // MoveFileToTrash returns nothing on success; a failure with the file gone anyway also
        // counts as removed.
        if (!MoveFileToTrash(file.local) || !platform::PathExists(file.local)) {
            removed(file);
        } else {
            // The pointers stay valid because files is not changed after this loop.
            notTrashed.push_back(&file);
        }
    }
    // A file on a drive without a trash of its own: deleting it for good is asked again.
    std::size_t deletedForGood = 0;
    if (!notTrashed.empty()) {
        std::vector<std::string> names;
        for (const File* file : notTrashed) names.push_back(file->name);
        const std::string question =
            ListMessage("These files could not be moved to the trash:", names) +
            "\n\nDelete them for good? There is no way to restore them later.";
        // No is the default, so deletion for good needs an explicit Yes.
        const bool forGood =
            context.prompter.Message(context.parent, Prompter::Icon::Warning,
                                     QCoreApplication::applicationName(), ToQString(question),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
        for (const File* file : notTrashed) {
            if (!forGood) {
                kept.push_back(file->name + " (it could not be moved to the trash)");
                continue;
            }
            const std::error_code error = platform::DeleteFilePermanently(file->local);
            if (!error || !platform::PathExists(file->local)) {
                removed(*file);
                ++deletedForGood;
            } else {
                kept.push_back(file->name + " (" + error.message() + ")");
            }
        }
    }
    // Rows were collected file by file, not in position order, so they are sorted ascending before
    // DeleteRows.
    std::sort(gone.begin(), gone.end());
    catalogue.DeleteRows(std::move(gone));
    // Shown after the rows are removed; it lists refusals, failed deletions and files the user
    // chose to keep.
    if (!kept.empty()) {
        context.prompter.Message(
            context.parent, Prompter::Icon::Warning, QCoreApplication::applicationName(),
            ToQString(ListMessage("These files were not deleted and stay in the list:", kept)),
            QMessageBox::Ok, QMessageBox::Ok);
    }

    QStringList parts;
    // Example: with the trash in use, 5 files removed and 2 of them deleted for good after the
    // second question give 3 trashed and 2 deleted for good. Without the trash, every removal
    // counts as deleted for good.
    const std::size_t trashed = trash ? removedFiles - deletedForGood : 0;
    if (trashed > 0)
        parts << QStringLiteral("Moved %1 to the trash").arg(CountText(trashed, "file", "files"));
    if (removedFiles - trashed > 0)
        parts << QStringLiteral("Deleted %1 for good")
                     .arg(CountText(removedFiles - trashed, "file", "files"));
    if (!shared.empty())
        parts << QStringLiteral("removed %1")
                     .arg(CountText(shared.size(), "entry whose file other entries still name",
                                    "entries whose files other entries still name"));
    QString report = parts.join(QStringLiteral("; "));
    // Only the first letter is raised, so a report of shared entries alone starts with "Removed".
    if (!report.isEmpty()) report[0] = report[0].toUpper();
    return report;
}

QString CleanDeadEntries(const EditingContext& context, std::string& lastFolder) {
    Catalogue& catalogue = context.catalogue;
    // Each search builds a fresh resolver, and the rows are found again after relinking.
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
        // Escape counts as Cancel; No goes straight to the removal question.
        if (search == QMessageBox::Cancel || search == QMessageBox::Escape) return {};
        if (search == QMessageBox::Yes) {
            const QString found = RelinkMissingEntries(context, lastFolder, rows.Dead);
            // Relinking changes entries' file names, so both dead and duplicate rows are found
            // again.
            rows = findRows();
            // When nothing is left to remove, the relink summary becomes the status.
            if (rows.Empty()) return found;
        }
    }
    if (rows.Empty())
        return QStringLiteral("Nothing to remove: every entry names an existing file, none twice");
    const auto answer = context.prompter.DetailedMessage(
        context.parent, Prompter::Icon::Question, QStringLiteral("Clean dead and duplicate files"),
        CleanDeadQuestion(rows), CleanDeadDetails(catalogue, rows),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default; only list entries are removed, never files.
    if (answer != QMessageBox::Yes) return {};
    catalogue.DeleteRows(rows.All());
    return CleanDeadReport(rows);
}

void ExploreEntry(FileManager& fileManager, const Catalogue& catalogue,
                  const std::vector<std::size_t>& selected,
                  std::function<void(const QString&)> report) {
    // Only the first selected entry is shown.
    if (selected.empty()) return;
    const std::string& path = catalogue.Entry(selected.front()).FileName;
    // A Windows name is shown where the Wine prefix keeps its file; the report keeps the name.
    auto outcome = [report = std::move(report), shown = ToQString(path)](bool done) {
        report(done ? QStringLiteral("Showing %1 in the file manager").arg(shown)
                    : QStringLiteral("No file manager could be started to show %1").arg(shown));
    };
    fileManager.ShowFile(platform::LocalEntryPath(path), std::move(outcome));
}

}  // namespace tallowin
