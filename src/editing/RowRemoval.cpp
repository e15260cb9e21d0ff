/*
 * Removes a set of catalogue rows after cleaning the positions: out-of-range ones are dropped, the
 * rest sorted and made unique. One contiguous run is deleted directly; otherwise the rows are
 * reordered so the doomed ones form a single trailing run.
 */
#include "editing/RowRemoval.h"

#include <algorithm>

namespace tallowin {

void RemoveRows(Catalogue& catalogue, std::vector<std::size_t> positions) {
    const std::size_t size = catalogue.size();
    std::erase_if(positions, [size](std::size_t p) { return p >= size; });
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.empty()) return;
    // One run already goes in one step; scattered rows would each move every row behind them.
    if (positions.back() - positions.front() + 1 == positions.size()) {
        catalogue.DeleteRows(std::move(positions));
        return;
    }
    std::vector<bool> doomed(size, false);
    for (std::size_t p : positions) doomed[p] = true;
    std::vector<std::size_t> order;
    order.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        if (!doomed[i]) order.push_back(i);
    for (std::size_t p : positions) order.push_back(p);
    catalogue.Reorder(order);
    // With six rows and positions {4, 1, 1, 9}: cleaning leaves {1, 4}, order becomes {0, 2, 3, 5,
    // 1, 4}, kept is 4, and rows 4 and 5 are deleted.
    const std::size_t kept = size - positions.size();
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = kept + i;
    catalogue.DeleteRows(std::move(positions));
}

}  // namespace tallowin
