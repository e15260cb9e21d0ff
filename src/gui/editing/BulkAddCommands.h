#pragma once

#include <string>
#include <vector>

#include "editing/EntryCommands.h"

namespace tallowin {

// Add whole directory of replays: asks for the folder (starting at `lastFolder`, which then
// remembers the choice) and whether to take its subfolders, and appends one entry per replay.
void AddFolder(const EditingContext& context, std::string& lastFolder);

// Appends one entry per dropped replay file, in the order dropped; other paths are ignored.
void AddDroppedFiles(const EditingContext& context, const std::vector<std::string>& paths);

}  // namespace tallowin
