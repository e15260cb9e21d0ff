/*
 * Holds each column's width and the display order. order_[position] is a column, a permutation of
 * 0..kColumnCount-1.
 */
#include "catalogue/ColumnLayout.h"

#include <algorithm>

namespace tallowin {

ColumnLayout::ColumnLayout() : widths_(kDesignedWidths) {
    for (int i = 0; i < kColumnCount; ++i) order_[static_cast<unsigned>(i)] = i;
}

void ColumnLayout::SetWidth(int column, int width) {
    // Widths are clamped, so a negative width becomes 0.
    widths_[static_cast<unsigned>(column)] = std::clamp(width, 0, kMaxColumnWidth);
}

int ColumnLayout::Position(int column) const {
    const auto it = std::find(order_.begin(), order_.end(), column);
    // A column absent from order_ yields kColumnCount.
    return static_cast<int>(it - order_.begin());
}

void ColumnLayout::MoveTo(int column, int position) {
    position = std::clamp(position, 0, kColumnCount - 1);
    const int from = Position(column);
    if (from == position) return;
    auto first = order_.begin();
    if (from < position) {
        // For order 0 1 2 3, MoveTo(1, 3) rotates positions 1..3 to give 0 2 3 1.
        std::rotate(first + from, first + from + 1, first + position + 1);
    } else {
        std::rotate(first + position, first + from, first + from + 1);
    }
}

}  // namespace tallowin
