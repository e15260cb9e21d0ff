#pragma once

#include <cstddef>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tallowin {

// Removes the rows at the given positions (any order, duplicates and positions past the end
// allowed) in time linear in the catalogue's size, however scattered they are: the rows that
// stay are moved ahead of the others in their order, and the rest goes as one run.
void RemoveRows(Catalogue& catalogue, std::vector<std::size_t> positions);

}  // namespace tallowin
