/*
 * Carries out Find moved replays and Select duplicate games over the catalogue. Relinking walks a
 * chosen folder tree under a BulkAddProgress window and lets PlanRelink match the missing rows
 * against the files found. ApplyPlan then points each matched entry at its new file and rereads
 * its facts, putting back the old name for any that fail. PassedOver and RelinkDetails turn the
 * plan and its outcome into the message and its details. Duplicate finding builds a game identity
 * and a file identity key for every row, hands them to FindDuplicateGames, then keeps only the
 * rows shown.
 */
#include "editing/GameCommands.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <stdexcept>

#include "desktop/Prompter.h"
#include "editing/BulkAdd.h"
#include "editing/BulkAddProgress.h"
#include "editing/DuplicateGames.h"
#include "editing/Relink.h"
#include "games/GameFiles.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// The largest std::size_t value, passed to ListMessage as its third argument for every details
// section here.
constexpr std::size_t kAll = static_cast<std::size_t>(-1);

struct Applied {
    std::vector<std::string> Relinked;  // "old name -> new file"
    std::size_t Vanished = 0;           // the chosen file was gone or no replay when applied
};

// Each planned file is checked again, since it may have gone between the walk and now. A file that
// fails IsRelinkTarget, or whose info cannot be read, counts as vanished and leaves its entry as
// it was.
Applied ApplyPlan(Catalogue& catalogue, const RelinkPlan& plan) {
    Applied applied;
    for (const auto& [row, path] : plan.Relinked) {
        if (!IsRelinkTarget(path)) {
            ++applied.Vanished;
            continue;
        }
        TReplayEntry& entry = catalogue.Entry(row);
        // The old name is copied before the overwrite: it restores the entry on failure and labels
        // the Found line.
        const std::string old = entry.FileName;
        entry.FileName = path;
        try {
            platform::ReadFileInfo(entry);
        } catch (const std::runtime_error&) {
            // On failure only the file name is put back, and the row is not notified.
            entry.FileName = old;
            ++applied.Vanished;
            continue;
        }
        catalogue.NotifyChanged(row);
        applied.Relinked.push_back(old + " -> " + path);
    }
    return applied;
}

// Each count is listed only when it is above zero, in a fixed order under the heading. For
// example, 2 unreadable files and nothing else give the heading plus one line in the plural
// wording.
std::string PassedOver(const ReplayFileWalk& walk, const RelinkPlan& plan, const Applied& applied) {
    std::vector<std::string> parts;
    const auto add = [&parts](std::size_t count, const char* one, const char* many) {
        if (count > 0) parts.push_back(CountText(count, one, many).toStdString());
    };
    add(plan.UnreadableFiles, "replay that could not be read", "replays that could not be read");
    add(walk.DanglingLinks, "link to a file that is gone", "links to files that are gone");
    add(walk.LinkLoops, "folder link leading back into the tree",
        "folder links leading back into the tree");
    // Files gone during the walk and files gone by the time the plan was applied are reported as
    // one count.
    add(walk.Vanished + applied.Vanished, "file that vanished during the search",
        "files that vanished during the search");
    if (parts.empty()) return {};
    std::string text = "Passed over:";
    for (const std::string& part : parts) text += "\n" + part;
    return text;
}

// Sections come in the order found, ambiguous, still missing, passed over; each one appears only
// when it is non-empty, and they are separated by a blank line.
std::string RelinkDetails(const Catalogue& catalogue, const RelinkPlan& plan,
                          const Applied& applied, const std::string& passedOver) {
    std::vector<std::string> sections;
    if (!applied.Relinked.empty())
        sections.push_back(ListMessage("Found:", applied.Relinked, kAll));
    if (!plan.Ambiguous.empty()) {
        std::vector<std::string> items;
        for (const auto& [row, candidates] : plan.Ambiguous) {
            // Each ambiguous entry is named, then each fitting file follows on its own indented
            // line.
            std::string item = catalogue.Entry(row).FileName + " fits:";
            for (const std::string& candidate : candidates) item += "\n    " + candidate;
            items.push_back(std::move(item));
        }
        sections.push_back(ListMessage("Several files fit (none was chosen):", items, kAll));
    }
    if (!plan.Missing.empty()) {
        std::vector<std::string> items;
        for (std::size_t row : plan.Missing) items.push_back(catalogue.Entry(row).FileName);
        sections.push_back(ListMessage("Still missing:", items, kAll));
    }
    if (!passedOver.empty()) sections.push_back(passedOver);
    std::string details;
    for (const std::string& section : sections)
        details += (details.empty() ? "" : "\n\n") + section;
    return details;
}

}  // namespace

// A path that exists but is not a regular file, such as a folder, also counts as missing.
std::vector<std::size_t> MissingFileRows(const Catalogue& catalogue) {
    platform::EntryPathResolver resolver;
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        if (!platform::IsExistingRegularFile(resolver.Local(catalogue.Entry(row).FileName)))
            rows.push_back(row);
    }
    return rows;
}

QString RelinkMissingEntries(const EditingContext& context, std::string& lastFolder,
                             std::vector<std::size_t> rows) {
    Catalogue& catalogue = context.catalogue;
    // An empty list means every missing row; if none is missing, no folder is asked for.
    if (rows.empty()) rows = MissingFileRows(catalogue);
    if (rows.empty()) return QStringLiteral("No replay file is missing: nothing to look for");

    const QString start =
        lastFolder.empty() ? QDir::homePath() : QFile::decodeName(lastFolder.c_str());
    const auto chosen = context.prompter.ExistingFolder(
        context.parent, QStringLiteral("Find moved replays"), start);
    // A cancelled folder choice returns an empty summary and leaves lastFolder unchanged.
    if (!chosen) return {};
    // The choice is stored as file-system bytes, the form that decodeName reads back at the next
    // start.
    lastFolder = QFile::encodeName(*chosen).toStdString();

    BulkAddProgress progress(context.parent);
    // progress.Folder returns false once the user cancels; the walk is handed that as its way to
    // stop.
    const ReplayFileWalk walk = WalkReplayFiles(
        lastFolder, [&progress](const std::string& folder) { return progress.Folder(folder); });
    // The window is closed on every path, cancel included, before anything else is shown.
    progress.Close();
    if (walk.Cancelled) return {};

    // ReadHeaderGame is handed to PlanRelink as the reader it uses on each candidate file.
    const RelinkPlan plan = PlanRelink(catalogue, rows, walk.Files, &ReadHeaderGame);
    const Applied applied = ApplyPlan(catalogue, plan);
    // Example: 3 missing, 1 ambiguous and 1 vanished at apply time give 5 still missing; ambiguous
    // rows are counted here, which is what the summary's "of them" refers to.
    const std::size_t stillMissing = plan.Missing.size() + plan.Ambiguous.size() + applied.Vanished;

    // Only the counts that are not zero; those that fit several files are among the missing.
    QString summary =
        applied.Relinked.empty()
            ? QStringLiteral("No moved replay found")
            : QStringLiteral("Found %1")
                  .arg(CountText(applied.Relinked.size(), "moved replay", "moved replays"));
    // Example: 2 relinked, 1 missing and 1 ambiguous give "Found" with the count text for 2, then
    // "; 2 still missing, 1 of them fitting several files".
    if (stillMissing > 0) summary += QStringLiteral("; %1 still missing").arg(stillMissing);
    if (!plan.Ambiguous.empty())
        summary += QStringLiteral(", %1 of them fitting several files").arg(plan.Ambiguous.size());
    const std::string passedOver = PassedOver(walk, plan, applied);
    QString text = summary + QStringLiteral(".\nEvery entry found keeps its notes.");
    if (!passedOver.empty()) text += QStringLiteral("\n\n") + ToQString(passedOver);
    context.prompter.DetailedMessage(context.parent, Prompter::Icon::Information,
                                     QStringLiteral("Find moved replays"), text,
                                     ToQString(RelinkDetails(catalogue, plan, applied, passedOver)),
                                     QMessageBox::Ok, QMessageBox::Ok);
    // Only the summary goes back, for the status bar; the message has already shown the rest.
    return summary;
}

DuplicateGameRows FindDuplicateGameRows(const Catalogue& catalogue,
                                        const std::function<bool(std::size_t row)>& shown) {
    platform::EntryPathResolver resolver;
    std::vector<std::optional<std::string>> identities;
    std::vector<std::string> files;
    identities.reserve(catalogue.size());
    files.reserve(catalogue.size());
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        const std::string& name = catalogue.Entry(row).FileName;
        // Both vectors are filled in row order, so index i of each belongs to row i.
        identities.push_back(EntryGameIdentity(resolver, name));
        files.push_back(platform::FileIdentityKey(resolver.Local(name)));
    }
    const DuplicateGames found = FindDuplicateGames(catalogue, identities, files);
    DuplicateGameRows result;
    for (std::size_t row : found.Duplicates) {
        // The filter applies only after the search over all rows, so a hidden duplicate is counted
        // as left out and does not change which copy is kept.
        if (shown(row)) result.Rows.push_back(row);
    }
    // Example: 5 duplicates found and 3 shown give 2 hidden.
    const std::size_t hidden = found.Duplicates.size() - result.Rows.size();
    QString status = QStringLiteral("Selected %1 among %2")
                         .arg(CountText(result.Rows.size(), "duplicate", "duplicates"))
                         .arg(CountText(found.Games, "game", "games"));
    // Each left-out count adds its clause only when it is above zero.
    const auto leftOut = [&status](std::size_t count, const char* one, const char* many) {
        if (count > 0) status += QStringLiteral("; %1 left out").arg(CountText(count, one, many));
    };
    leftOut(hidden, "duplicate hidden by the filter", "duplicates hidden by the filter");
    leftOut(found.SameFile, "entry naming the same file as the entry kept",
            "entries naming the same file as the entries kept");
    leftOut(found.Unreadable, "entry whose file could not be read",
            "entries whose files could not be read");
    result.Status = status;
    return result;
}

}  // namespace tallowin
