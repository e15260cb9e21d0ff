#include "editing/RenameBatch.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// Points the entries at `rows` at `to`.
void Repoint(Catalogue& catalogue, const std::vector<std::size_t>& rows, const std::string& to) {
    for (std::size_t row : rows) {
        if (row >= catalogue.size() || catalogue.Entry(row).FileName == to) continue;
        catalogue.Entry(row).FileName = to;
        catalogue.NotifyChanged(row);
    }
}

// After a file moved: its entries follow it. An entry that named it by another path follows it
// too once that path names nothing (another spelling, a symbolic link); a second hard link
// still names the file and stays.
void Follow(Catalogue& catalogue, const std::vector<std::size_t>& rows, const std::string& from,
            const std::string& to, const BatchFiles& files) {
    for (std::size_t row : rows) {
        if (row >= catalogue.size()) continue;
        TReplayEntry& entry = catalogue.Entry(row);
        if (entry.FileName == to) continue;
        if (entry.FileName != from && files.Exists(entry.FileName)) continue;
        entry.FileName = to;
        catalogue.NotifyChanged(row);
    }
}

// The rows by the local path of the file they name, for the paths of a batch: one look at the
// catalogue serves all its moves.
class RowsByPath {
public:
    RowsByPath(const Catalogue& catalogue, const JournalBatch& batch, const BatchFiles& files) {
        for (const JournalMove& move : batch.Moves) {
            rows_.try_emplace(move.From);
            rows_.try_emplace(move.To);
        }
        for (std::size_t row = 0; row < catalogue.size(); ++row) {
            const std::string& name = catalogue.Entry(row).FileName;
            auto found = rows_.find(name);
            if (found == rows_.end() && files.Local) {
                const std::string local = files.Local(name);
                found = rows_.find(local);
                // A name written on Windows may differ in case from its file, and once the
                // batch has moved the file away nothing on disk tells the case any more.
                if (found == rows_.end() && local != name && !files.Exists(local))
                    found = FindFolded(local);
            }
            if (found != rows_.end()) found->second.push_back(row);
        }
    }
    const std::vector<std::size_t>& operator[](const std::string& path) const {
        static const std::vector<std::size_t> none;
        const auto found = rows_.find(path);
        return found == rows_.end() ? none : found->second;
    }

private:
    using Rows = std::unordered_map<std::string, std::vector<std::size_t>>;

    // The batch's one path that `path` spells in another case; none when two would match.
    Rows::iterator FindFolded(const std::string& path) {
        if (folded_.empty()) {
            for (const auto& [batchPath, rows] : rows_) {
                const auto [slot, fresh] = folded_.try_emplace(FoldedAscii(batchPath), batchPath);
                if (!fresh) slot->second.clear();
            }
        }
        const auto match = folded_.find(FoldedAscii(path));
        if (match == folded_.end() || match->second.empty()) return rows_.end();
        return rows_.find(match->second);
    }

    Rows rows_;
    std::unordered_map<std::string, std::string> folded_;  // folded path -> the batch's path
};

// Folders deepest first, so that a folder made inside another goes before it.
void RemoveFoldersIfEmpty(std::vector<std::string> folders, const BatchFiles& files) {
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders) files.RemoveEmptyFolder(folder);
}

struct Move {
    std::string from, to;
    std::vector<std::size_t> rows;  // the entries that name the file
};

// `closing` goes in the one write with the batch's end: the line that ends the batch this one
// finishes or undoes, so that the journal never shows one ended without the other.
BatchOutcome Run(Catalogue& catalogue, const std::vector<Move>& moves, std::uint64_t batchId,
                 const BatchFiles& files, std::size_t checkpoint, const std::string& closing = {}) {
    BatchOutcome outcome;
    // Every move is announced before the first is made: a start after a crash knows the whole
    // batch and can finish it.
    // In writes of about 64 KiB: one line a write would cost as much as the moves.
    std::string lines = journal::BatchLine(batchId, moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        lines += journal::MoveLine(i, moves[i].from, moves[i].to);
        if (lines.size() >= 65536) files.Journal(std::exchange(lines, {}));
    }
    if (!lines.empty()) files.Journal(lines);
    files.Sync();
    // "done" lines only tell the user how far a batch came (a start after a crash looks at the
    // files themselves), so they are written in groups too.
    std::string done;
    std::size_t sinceSave = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        std::vector<std::string> made;
        const std::string failure = files.Move(move.from, move.to, made);
        // A folder made is written at once: undo must know it, whatever comes next.
        for (const std::string& folder : made) done += journal::FolderLine(folder);
        if (!made.empty()) files.Journal(std::exchange(done, {}));
        if (!failure.empty()) {
            outcome.Failed.emplace_back(move.from, failure);
            continue;
        }
        done += journal::DoneLine(i);
        if (done.size() >= 4096) files.Journal(std::exchange(done, {}));
        Follow(catalogue, move.rows, move.from, move.to, files);
        ++outcome.Moved;
        if (++sinceSave >= checkpoint) {
            if (!done.empty()) files.Journal(std::exchange(done, {}));
            files.Sync();
            files.Save();
            sinceSave = 0;
        }
    }
    if (!done.empty()) files.Journal(done);
    files.Sync();
    files.Save();
    files.Journal(journal::EndLine(batchId) + closing);
    files.Sync();
    return outcome;
}

}  // namespace

BatchOutcome ApplyRenames(Catalogue& catalogue, const std::vector<RenameItem>& plan,
                          std::uint64_t batchId, const BatchFiles& files, std::size_t checkpoint) {
    std::vector<Move> moves;
    std::vector<std::size_t> moveOfItem(plan.size(), SIZE_MAX);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const RenameItem& item = plan[i];
        if (item.Moves()) {
            moveOfItem[i] = moves.size();
            moves.push_back({item.From, item.To, {item.Row}});
        } else if (item.SameFileAs && *item.SameFileAs < i &&
                   moveOfItem[*item.SameFileAs] != SIZE_MAX) {
            // The same file under this entry's name: moved once, by the earlier item.
            moves[moveOfItem[*item.SameFileAs]].rows.push_back(item.Row);
        }
    }
    return Run(catalogue, moves, batchId, files, checkpoint);
}

BatchOutcome UndoRenames(Catalogue& catalogue, const JournalBatch& batch, std::uint64_t undoId,
                         const BatchFiles& files) {
    std::vector<Move> moves;
    BatchOutcome refused;
    const RowsByPath rows(catalogue, batch, files);
    for (auto it = batch.Moves.rbegin(); it != batch.Moves.rend(); ++it) {
        if (!files.Exists(it->To)) continue;  // never moved, or gone since
        if (files.Exists(it->From)) {
            refused.Failed.emplace_back(it->To, "another file is at " + it->From + " now");
            continue;
        }
        moves.push_back({it->To, it->From, rows[it->To]});
    }
    BatchOutcome outcome =
        Run(catalogue, moves, undoId, files, SIZE_MAX, journal::UndoLine(batch.Id));
    RemoveFoldersIfEmpty(batch.MadeFolders, files);
    outcome.Failed.insert(outcome.Failed.end(), refused.Failed.begin(), refused.Failed.end());
    return outcome;
}

std::optional<JournalBatch> InterruptedBatch(const JournalReading& reading) {
    const std::vector<JournalBatch>& batches = reading.Batches;
    if (batches.empty() || !batches.back().Interrupted()) return std::nullopt;
    // Back through the interrupted batches before it, while every later one only moves files
    // between the paths of the earlier.
    std::size_t users = batches.size() - 1;
    for (std::size_t earlier = users; earlier-- > 0 && batches[earlier].Interrupted();) {
        std::set<std::pair<std::string, std::string>> pairs;
        for (const JournalMove& move : batches[earlier].Moves) {
            pairs.emplace(move.From, move.To);
            pairs.emplace(move.To, move.From);
        }
        bool within = true;
        for (std::size_t later = earlier + 1; within && later < batches.size(); ++later)
            for (const JournalMove& move : batches[later].Moves)
                within = within && pairs.count({move.From, move.To}) > 0;
        if (!within) break;
        users = earlier;
    }
    return batches[users];
}

std::optional<JournalBatch> BatchToUndo(const JournalReading& reading) {
    const std::vector<JournalBatch>& batches = reading.Batches;
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        if (!it->Ended || it->Undone) continue;
        const auto finished =
            std::find_if(batches.begin(), batches.end(),
                         [&](const JournalBatch& b) { return b.Ended && b.FinishedBy == it->Id; });
        if (finished == batches.end()) return *it;
        if (!finished->Undone) return *finished;
        // Taken back already, with the batch it finished.
    }
    return std::nullopt;
}

std::vector<JournalMove> PointEntriesAtFiles(Catalogue& catalogue, const JournalBatch& batch,
                                             const BatchFiles& files) {
    std::vector<JournalMove> lost;
    const RowsByPath rows(catalogue, batch, files);
    for (const JournalMove& move : batch.Moves) {
        const bool atFrom = files.Exists(move.From);
        const bool atTo = files.Exists(move.To);
        if (atFrom) {
            Repoint(catalogue, rows[move.To], move.From);
        } else if (atTo) {
            // Also the entries that name the old path the Windows way: it names nothing now.
            Repoint(catalogue, rows[move.From], move.To);
        } else {
            lost.push_back(move);
        }
    }
    return lost;
}

BatchOutcome FinishRenames(Catalogue& catalogue, const JournalBatch& batch, std::uint64_t finishId,
                           const BatchFiles& files) {
    if (batch.Moves.size() < batch.Announced) {
        // Cut while its moves were announced: no file has moved (the first move waits for the
        // whole list), and the rest of the list is not known. Part of it would leave the
        // folder half sorted; the batch ends as it stands, undone.
        files.Journal(journal::UndoLine(batch.Id));
        files.Sync();
        return {};
    }
    std::vector<Move> moves;
    const RowsByPath rows(catalogue, batch, files);
    for (const JournalMove& move : batch.Moves) {
        if (!files.Exists(move.From) || files.Exists(move.To)) continue;
        moves.push_back({move.From, move.To, rows[move.From]});
    }
    return Run(catalogue, moves, finishId, files, 5000, journal::EndLine(batch.Id));
}

}  // namespace tallowin
