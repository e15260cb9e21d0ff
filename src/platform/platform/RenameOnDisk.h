#pragma once

#include <functional>
#include <string>

#include "editing/MoveJournal.h"
#include "editing/RenameBatch.h"
#include "editing/RenamePlan.h"
#include "platform/FileMove.h"

namespace tallowin::platform {

// "Rename and sort files" on this system's disk, one code path for the window and for the trial
// that kills batches at random moments (bench/RenameKillTrial.cpp).

// The plan's view of the disk: two names of one file are one file; a folder that does not let a
// file go is seen before the batch starts.
RenameProbe DiskRenameProbe();

// The batch's files: moves that never replace a file, lines appended to `journal`, the catalogue
// saved by `save`, and entries named "C:\..." found through the Wine prefix.
BatchFiles DiskBatchFiles(AppendOnlyFile& journal, std::function<void()> save);

// The journal of moves at `path`; nothing when there is no file.
JournalReading ReadJournalFile(const std::string& path);

}  // namespace tallowin::platform
