#include "editing/RenameBatch.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tallowin {
namespace {

// Points the entries at `rows` that still name `from` at `to`.
void Repoint(Catalogue& catalogue, const std::vector<std::size_t>& rows, const std::string& from,
             const std::string& to) {
    for (std::size_t row : rows) {
        if (row >= catalogue.size() || catalogue.Entry(row).FileName != from) continue;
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

std::vector<std::size_t> RowsNaming(const Catalogue& catalogue, const std::string& path) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < catalogue.size(); ++row)
        if (catalogue.Entry(row).FileName == path) rows.push_back(row);
    return rows;
}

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

BatchOutcome Run(Catalogue& catalogue, const std::vector<Move>& moves, std::uint64_t batchId,
                 const BatchFiles& files, std::size_t checkpoint) {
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
    files.Journal(journal::EndLine(batchId));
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
    for (auto it = batch.Moves.rbegin(); it != batch.Moves.rend(); ++it) {
        if (!files.Exists(it->To)) continue;  // never moved, or gone since
        if (files.Exists(it->From)) {
            refused.Failed.emplace_back(it->To, "another file is at " + it->From + " now");
            continue;
        }
        moves.push_back({it->To, it->From, RowsNaming(catalogue, it->To)});
    }
    BatchOutcome outcome = Run(catalogue, moves, undoId, files, SIZE_MAX);
    files.Journal(journal::UndoLine(batch.Id));
    files.Sync();
    RemoveFoldersIfEmpty(batch.MadeFolders, files);
    outcome.Failed.insert(outcome.Failed.end(), refused.Failed.begin(), refused.Failed.end());
    return outcome;
}

std::vector<JournalMove> PointEntriesAtFiles(Catalogue& catalogue, const JournalBatch& batch,
                                             const BatchFiles& files) {
    std::vector<JournalMove> lost;
    for (const JournalMove& move : batch.Moves) {
        const bool atFrom = files.Exists(move.From);
        const bool atTo = files.Exists(move.To);
        if (atFrom)
            Repoint(catalogue, RowsNaming(catalogue, move.To), move.To, move.From);
        else if (atTo)
            Repoint(catalogue, RowsNaming(catalogue, move.From), move.From, move.To);
        else
            lost.push_back(move);
    }
    return lost;
}

BatchOutcome FinishRenames(Catalogue& catalogue, const JournalBatch& batch, std::uint64_t finishId,
                           const BatchFiles& files) {
    std::vector<Move> moves;
    for (const JournalMove& move : batch.Moves) {
        if (!files.Exists(move.From) || files.Exists(move.To)) continue;
        moves.push_back({move.From, move.To, RowsNaming(catalogue, move.From)});
    }
    BatchOutcome outcome = Run(catalogue, moves, finishId, files, 5000);
    files.Journal(journal::EndLine(batch.Id));
    files.Sync();
    return outcome;
}

}  // namespace tallowin
