#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin {

// The journal of file moves made by "Rename and sort files": one line a record, each written
// and flushed before what it announces is done, so that after a crash (kill -9, power loss, a
// full disk) the program can tell where every file of an interrupted batch is, and the last
// batches can be undone later, also after a restart.
//
// A line is "<kind>\t<fields...>\t#<check>\n": the check (FNV-1a, 32 bits, in hex) covers what
// comes before its tab, so a line cut short or damaged is never read as a shorter path. Paths
// are kept as their bytes, with "%", tab, CR and LF written as %25, %09, %0D and %0A.
//   batch <id> <moves>   a batch begins; its moves follow, all of them before the first is made
//   move <n> <from> <to> file n of the batch (n counts from 0) is to move
//   done <n>             it has moved
//   folder <path>        the batch made this folder (undo removes it again once empty)
//   end <id>             every move is made and the catalogue saved with the new paths
//   undo <id>            the batch was undone (files moved back, catalogue saved)
namespace journal {

std::string BatchLine(std::uint64_t id, std::size_t moves);
std::string MoveLine(std::size_t index, std::string_view from, std::string_view to);
std::string DoneLine(std::size_t index);
std::string FolderLine(std::string_view path);
std::string EndLine(std::uint64_t id);
std::string UndoLine(std::uint64_t id);

}  // namespace journal

struct JournalMove {
    std::size_t Index = 0;
    std::string From, To;
    bool Done = false;  // its "done" line was written
};

struct JournalBatch {
    std::uint64_t Id = 0;
    std::size_t Announced = 0;  // the moves its "batch" line announced
    std::vector<JournalMove> Moves;
    std::vector<std::string> MadeFolders;
    bool Ended = false;
    bool Undone = false;
    // The batch that ended this one at a start after a crash (its end was written while that
    // batch was the newest); 0 when it ended by itself.
    std::uint64_t FinishedBy = 0;
    // Neither ended nor undone: a crash came in between.
    bool Interrupted() const { return !Ended && !Undone; }
};

struct JournalReading {
    std::vector<JournalBatch> Batches;  // in the order written
    // Where reading stopped early and why ("line 12 is damaged"); the batches before it stand.
    // A last line without its end (the write was cut) is left out and is no damage.
    std::optional<std::string> Problem;
    bool CutLastLine = false;
};

JournalReading ReadJournal(std::string_view text);

// The id for the next batch: past every batch the journal holds.
std::uint64_t NextBatchId(const JournalReading& reading);

}  // namespace tallowin
