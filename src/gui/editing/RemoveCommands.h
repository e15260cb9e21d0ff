#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "editing/EntryCommands.h"

namespace tallowin {

class FileManager;

// Delete: after a Yes, removes the selected rows from the catalogue; no file is touched.
void DeleteEntries(const EditingContext& context, const std::vector<std::size_t>& selected);

// Delete File: asks, naming each file once, then moves the files to the desktop's trash (for
// good where there is no trash, as the question then says) and removes their rows. A file that
// an entry staying in the list still names is kept: its selected entries leave the list, and
// the question says so. Only regular files whose name ends in ".rep" are deleted: any other
// entry (an imported entry file may name any path) is refused. Refused entries, and files still
// there after a failed delete, keep their rows and are listed in one message with the reason;
// a file that was missing already just loses its row. A file that cannot go to the trash is
// deleted for good only after a second question. Returns what it did, for the status bar.
QString DeleteEntryFiles(const EditingContext& context, const std::vector<std::size_t>& selected);

// Clean dead and duplicate files: counts the rows whose file is gone and the later rows of a
// file already listed, asks with both numbers (the names in the details) and removes them on a
// Yes. When files are missing it first offers to look for them (RelinkMissingEntries, starting
// at `lastFolder`). Returns what it did, or that there was nothing to remove, for the status
// bar; empty when the user said no.
QString CleanDeadEntries(const EditingContext& context, std::string& lastFolder);

// Explore: the file manager on the folder of the first selected row's file, that file selected.
// `report` receives, once the file manager has answered, what happened.
void ExploreEntry(FileManager& fileManager, const Catalogue& catalogue,
                  const std::vector<std::size_t>& selected,
                  std::function<void(const QString&)> report);

}  // namespace tallowin
