/*
 * Renames and moves the replay files of chosen rows through a form, records each batch of moves in
 * a journal file beside the catalogue, and undoes batches or settles one cut short.
 * RenameFilesClick builds one candidate per row and gives the form three actions: Plan checks
 * names against the disk, Apply moves files, and Undo reverts what Apply just did. Apply and
 * UndoBatch both read the journal for the next batch id, open it for appending and hand the file
 * operations from BatchFilesFor to ApplyRenames or UndoRenames. ResumeInterruptedMoves, run at
 * start, finds a batch left unfinished and asks what to do with it.
 */
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/MainForm.h"
#include "desktop/Prompter.h"
#include "editing/MoveJournal.h"
#include "editing/RenameBatch.h"
#include "editing/RenameFilesForm.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FileMove.h"
#include "platform/FileRemoval.h"
#include "platform/RenameOnDisk.h"
#include "search/ListFilterModel.h"
#include "view/QtText.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// Beside Replays.dat: the moves of "Rename and sort files", for undo and for a start after a
// crash.
constexpr const char* kJournalName = "Replays.moves";
// Only templates that were applied are kept, at most this many, the latest first.
constexpr int kRememberedTemplates = 10;
const QString kTemplatesKey = QStringLiteral("RenameFiles/Templates");

// The file name without folder and extension, for {original}.
std::string Stem(const std::string& path) {
    // Both separators count, so Windows and Unix paths give the same name.
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot is cut: "dir/game.v2.rep" gives "game.v2". A name whose only dot is its
    // first character, such as ".rep", stays whole because dot is 0 there.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

// Plain concatenation: catalogueFolder carries any separator itself.
std::string TMainForm::MovesJournalPath() const { return services_.catalogueFolder + kJournalName; }

// The operations work against the given journal and get SaveList as their way to save the
// catalogue; each caller keeps the journal alive alongside the result.
BatchFiles TMainForm::BatchFilesFor(platform::AppendOnlyFile& journal) {
    return platform::DiskBatchFiles(journal, [this] { SaveList(); });
}

void TMainForm::RenameFilesClick() {
    Guarded([this] {
        // With no selection every shown row is a candidate; with no shown rows either, the form
        // never opens.
        std::vector<std::size_t> rows = SelectedRows();
        if (rows.empty()) rows = ShownRows();
        if (rows.empty()) return;
        platform::EntryPathResolver resolver;
        std::vector<RenameCandidate> candidates;
        candidates.reserve(rows.size());
        for (std::size_t row : rows) {
            // The fields read the texts as the user reads them, in UTF-8.
            TReplayEntry entry = catalogue_.Entry(row);
            // The entry was copied above, so decoding changes only the copy; the catalogue keeps
            // its stored bytes.
            entry.Map = texts_->Decode(entry.Map);
            for (auto* team : {&entry.Winners, &entry.Losers})
                for (TTeamPlayer& player : *team) player.Name = texts_->Decode(player.Name);
            entry.Platform.Version = texts_->Decode(entry.Platform.Version);
            // The stem of the resolved local path, not of the stored name, fills {original}.
            const std::string local = resolver.Local(entry.FileName);
            candidates.push_back({row, local, FactsOfEntry(entry, Stem(local)), false, {}});
        }
        const std::unique_ptr<QSettings> settings = UserSettings();
        // A missing key gives an empty list.
        const QStringList templates = settings->value(kTemplatesKey).toStringList();

        // Holds the last journal batch after each Apply, so Undo reverts exactly what this form
        // did; Undo clears it, so a second Undo does nothing.
        std::optional<JournalBatch> lastBatch;
        RenameFilesForm::Actions actions;
        actions.Plan = [](const std::vector<RenameRequest>& requests) {
            return PlanRenames(requests, platform::DiskRenameProbe());
        };
        QString usedTemplate;
        RenameFilesForm* shown = nullptr;  // the form, once made: Apply remembers its template
        actions.Apply = [this, &shown, &lastBatch,
                         &usedTemplate](const std::vector<RenameItem>& plan) -> QString {
            // The id is taken from the journal as it stands before it is opened for appending.
            const std::string path = MovesJournalPath();
            const std::uint64_t id = NextBatchId(platform::ReadJournalFile(path));
            platform::AppendOnlyFile journal(path);
            const BatchOutcome outcome = ApplyRenames(catalogue_, plan, id, BatchFilesFor(journal));
            Filter->FilesChanged();
            if (shown) usedTemplate = shown->TemplateText();
            // Read again after the batch, so the last batch in the file is the one just written.
            const JournalReading reading = platform::ReadJournalFile(path);
            if (!reading.Batches.empty()) lastBatch = reading.Batches.back();
            QString said =
                QStringLiteral("Moved %1.").arg(CountText(outcome.Moved, "file", "files"));
            // Failed pairs a path with a reason. With 3 moved and 2 failed the text says 3 files
            // moved, 2 stayed, and names only the first failure.
            if (!outcome.Failed.empty())
                said += QStringLiteral(" %1 stayed where they were; the first: %2 (%3).")
                            .arg(outcome.Failed.size())
                            .arg(ToQString(outcome.Failed.front().first),
                                 QString::fromStdString(outcome.Failed.front().second));
            return said;
        };
        actions.Undo = [this, &lastBatch]() -> QString {
            if (!lastBatch) return {};
            const QString said = UndoBatch(*lastBatch);
            lastBatch.reset();
            return said;
        };
        RenameFilesForm form(this, prompter(), std::move(candidates), templates,
                             std::move(actions));
        // Set after the form exists but before Exec, so Apply, which runs only during Exec, can
        // read its template. The lambdas hold references to locals here, which stay valid because
        // Exec returns before this function ends.
        shown = &form;
        prompter().Exec(form);
        // Used "b" with ["a", "b", "c"] remembered gives ["b", "a", "c"]: duplicates go, the used
        // one leads, and the list is cut to ten.
        if (!usedTemplate.isEmpty()) {
            QStringList remembered = templates;
            remembered.removeAll(usedTemplate);
            remembered.prepend(usedTemplate);
            while (remembered.size() > kRememberedTemplates) remembered.removeLast();
            settings->setValue(kTemplatesKey, remembered);
        }
    });
}

// An undo is written to the journal under a fresh id, the same way any batch is.
QString TMainForm::UndoBatch(const JournalBatch& batch) {
    const std::string path = MovesJournalPath();
    const std::uint64_t id = NextBatchId(platform::ReadJournalFile(path));
    platform::AppendOnlyFile journal(path);
    const BatchOutcome outcome = UndoRenames(catalogue_, batch, id, BatchFilesFor(journal));
    Filter->FilesChanged();
    QString said = QStringLiteral("Moved %1 back.").arg(CountText(outcome.Moved, "file", "files"));
    if (!outcome.Failed.empty())
        said += QStringLiteral(" %1 could not go back; the first: %2 (%3).")
                    .arg(outcome.Failed.size())
                    .arg(ToQString(outcome.Failed.front().first),
                         QString::fromStdString(outcome.Failed.front().second));
    return said;
}

void TMainForm::UndoRenameClick() {
    Guarded([this] {
        const std::optional<JournalBatch> last =
            BatchToUndo(platform::ReadJournalFile(MovesJournalPath()));
        if (!last) {
            prompter().Message(this, Prompter::Icon::Information,
                               QStringLiteral("Rename and sort files"),
                               QStringLiteral("There is no batch of renamed files to undo."),
                               QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        const QString question =
            QStringLiteral("Move the %1 of the last rename batch back to where they were?")
                .arg(CountText(last->Moves.size(), "file", "files"));
        // No is the default, and any answer other than Yes leaves the files where they are.
        if (prompter().Message(
                this, Prompter::Icon::Question, QStringLiteral("Rename and sort files"), question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        ShowStatus(UndoBatch(*last));
    });
}

void TMainForm::ResumeInterruptedMoves() {
    const std::string path = MovesJournalPath();
    // Without a journal file there is nothing to resume.
    if (!platform::PathExists(path)) return;
    const JournalReading reading = platform::ReadJournalFile(path);
    const QString title = QStringLiteral("Rename and sort files");
    if (reading.Problem) {
        // Nothing is moved on a guess: the user hears what the journal says.
        prompter().Message(
            this, Prompter::Icon::Warning, title,
            QStringLiteral("The journal of renamed files (%1) is damaged: %2. Nothing was moved; "
                           "the files of its last batch may be at their old or their new paths.")
                .arg(ToQString(path), QString::fromStdString(*reading.Problem)),
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    const std::optional<JournalBatch> interrupted = InterruptedBatch(reading);
    if (!interrupted) return;
    const JournalBatch& batch = *interrupted;
    platform::AppendOnlyFile journal(path);
    const BatchFiles files = BatchFilesFor(journal);
    // Each entry is first pointed at wherever its file is now. Files found at neither path come
    // back in lost.
    const std::vector<JournalMove> lost = PointEntriesAtFiles(catalogue_, batch, files);
    std::size_t moved = 0;
    // A move counts as done when its source path is gone. Of 5 moves with 3 sources missing, moved
    // is 3.
    for (const JournalMove& move : batch.Moves) moved += !platform::PathExists(move.From);
    // Announced is the number of moves the batch declared. Fewer recorded moves means it stopped
    // while it was still being written.
    if (batch.Moves.size() < batch.Announced) {
        // Cut before its first move: there is nothing to finish or undo.
        FinishRenames(catalogue_, batch, NextBatchId(reading), files);
        ShowStatus(QStringLiteral(
            "A batch of renamed files was interrupted before any file moved; nothing changed."));
        return;
    }
    QString text = QStringLiteral(
                       "A batch of renamed files was interrupted: %1 of its %2 have "
                       "moved. The entries now name each file where it is.")
                       .arg(moved)
                       .arg(CountText(batch.Moves.size(), "file", "files"));
    if (!lost.empty()) text += QStringLiteral(" %1 of them are at neither path.").arg(lost.size());
    text += QStringLiteral(
        "\n\nYes finishes the batch, No moves its files back, Cancel leaves "
        "them as they are and asks again at the next start.");
    // Yes is the default.
    const auto answer = prompter().Message(this, Prompter::Icon::Question, title, text,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Yes);
    const std::uint64_t id = NextBatchId(reading);
    if (answer == QMessageBox::Yes)
        FinishRenames(catalogue_, batch, id, files);
    else if (answer == QMessageBox::No)
        UndoRenames(catalogue_, batch, id, files);
    // Runs whatever the answer, Cancel included, so the entries pointed at the files above are
    // saved.
    SaveList();
}

}  // namespace tallowin
