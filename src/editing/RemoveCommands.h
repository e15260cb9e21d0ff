#pragma once

#include <cstddef>
#include <vector>

#include "editing/EntryCommands.h"

namespace tallowin {

class FileManager;

// Delete: after a Yes, removes the selected rows from the catalogue; no file is touched.
void DeleteEntries(const EditingContext& context, const std::vector<std::size_t>& selected);

// Delete File: after a Yes, deletes the selected rows' files for good and removes the rows. A
// file that is still there after a failed delete keeps its row, and one message lists them
// with the reason; a file that was missing already just loses its row.
void DeleteEntryFiles(const EditingContext& context, const std::vector<std::size_t>& selected);

// Clean dead and duplicate files: removes rows whose file is gone and later rows of a name
// already kept (letters a to z compared without case), without a question or a report.
void CleanDeadEntries(Catalogue& catalogue);

// Explore: the file manager on the folder of the first selected row's file, that file selected.
void ExploreEntry(FileManager& fileManager, const Catalogue& catalogue,
                  const std::vector<std::size_t>& selected);

}  // namespace tallowin
