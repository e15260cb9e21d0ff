#pragma once

#include <array>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// One cell of the drop-down colour menu of the rating colours.
struct ColorCell {
    const char* Name;  // shown as the cell's tooltip
    TColor Color;      // Windows colour value: red in the low byte, blue in bits 16 to 23
};

inline constexpr int kColorCellColumns = 8;
inline constexpr int kColorCellRows = 5;
inline constexpr int kColorCellCount = kColorCellColumns * kColorCellRows;

// The 40 cells row by row: cell i stands in row i / 8, column i % 8.
extern const std::array<ColorCell, kColorCellCount> kColorCells;

// A Windows colour value from its three components.
constexpr TColor RgbColor(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

}  // namespace tallowin
