#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tallowin {

// Answers whether a path names an existing regular file (a folder does not count).
using ExistingFileProbe = std::function<bool(const std::string& path)>;

// The positions, ascending, of the rows that Clean dead and duplicate files removes: rows whose
// file is missing, and rows whose file name (a to z folded) an earlier row in catalogue order
// already kept. Linear in the number of rows; the probe runs at most once per row.
std::vector<std::size_t> DeadAndDuplicateRows(const Catalogue& catalogue,
                                              const ExistingFileProbe& isExistingFile);

}  // namespace tallowin
