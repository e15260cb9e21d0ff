#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "editing/MoveJournal.h"
#include "editing/RenamePlan.h"

namespace tallowin {

// The file system and the catalogue file as a batch of moves uses them. Each may throw; the
// batch then stops where it is, and the journal tells the next start where every file is.
struct BatchFiles {
    // Moves one file, making the folders on its way (each folder made is added to `made`); never
    // replaces a file at `to`. Empty when done, else why not (the file is then where it was).
    std::function<std::string(const std::string& from, const std::string& to,
                              std::vector<std::string>& made)>
        Move;
    // Appends a line to the journal, in one write: a killed program loses none of it.
    std::function<void(std::string_view line)> Journal;
    // Puts what the journal holds on the disk (for a power cut): once the batch is announced,
    // at each checkpoint and at the end.
    std::function<void()> Sync;
    // Saves the catalogue with the paths moved so far.
    std::function<void()> Save;
    // Whether a file or folder is at a path (for undo and for a start after a crash).
    std::function<bool(const std::string&)> Exists;
    // Removes a folder if it is empty; nothing else.
    std::function<void(const std::string&)> RemoveEmptyFolder;
    // The local path of an entry's file name: a catalogue from the Windows program names its
    // files "C:\...", while the batch's paths are local. Left empty, names are local paths.
    std::function<std::string(const std::string&)> Local;
};

struct BatchOutcome {
    std::size_t Moved = 0;
    // The files that stayed where they were, and why (another program moved or deleted one
    // between the preview and now, a folder refused it).
    std::vector<std::pair<std::string, std::string>> Failed;
};

// Moves the files of the plan, in its order. The journal gets the batch's lines before each
// move; every entry that named a moved file is pointed at its new path (all its notes stay);
// the catalogue is saved every `checkpoint` moves and at the end, and only then is the batch
// marked as ended. (The journal alone lets a start after a crash point the entries at their
// files; the checkpoints only keep the saved catalogue near, at a small part of the cost.)
BatchOutcome ApplyRenames(Catalogue& catalogue, const std::vector<RenameItem>& plan,
                          std::uint64_t batchId, const BatchFiles& files,
                          std::size_t checkpoint = 5000);

// Undoes a batch as a batch of its own (`undoId`), journaled the same way: each file it moved
// that is still at its new path, with nothing at its old one, goes back, and the entries that
// name the new path name the old one again; the folders the batch made go when empty. Files
// that cannot go back are reported.
BatchOutcome UndoRenames(Catalogue& catalogue, const JournalBatch& batch, std::uint64_t undoId,
                         const BatchFiles& files);

// The batch a start after a crash offers to finish or undo: the journal's last batch, when it was
// interrupted. When that batch only finishes or undoes an earlier interrupted one (a start that
// did so was cut short too: each of its moves is one of the earlier batch's, either way), it is
// the earlier batch, the one the user made, that is taken up again.
std::optional<JournalBatch> InterruptedBatch(const JournalReading& reading);

// The batch "Undo the last rename batch" takes back: the newest that ended and is not undone.
// When a start finished it after a crash, that is the batch the user made, taken back whole:
// the moves made before the crash as well as the finishing batch's, which are among them.
std::optional<JournalBatch> BatchToUndo(const JournalReading& reading);

// After a crash: where each file an interrupted batch announced is now, with every entry that
// named either path (also by its Windows name) pointed at the path where the file is. A file found
// at both paths (a copy across file systems that was cut before the original was removed) keeps its
// old path. Returns the moves whose files are at neither path (moved away by another program).
std::vector<JournalMove> PointEntriesAtFiles(Catalogue& catalogue, const JournalBatch& batch,
                                             const BatchFiles& files);

// Finishes an interrupted batch as a batch of its own (`finishId`): the files still at their old
// paths, with nothing at their new ones, move, and their entries follow; then the interrupted
// batch is marked as ended. A batch cut before all its moves were announced moved nothing and
// is only marked as undone.
BatchOutcome FinishRenames(Catalogue& catalogue, const JournalBatch& batch, std::uint64_t finishId,
                           const BatchFiles& files);

}  // namespace tallowin
