#pragma once

#include <array>

namespace tallowin {

inline constexpr int kColumnCount = 11;

enum Column : int {
    kColFilename = 0,
    kColDate,
    kColSize,
    kColType,
    kColVictory,
    kColDefeat,
    kColLength,
    kColMap,
    kColPlatform,
    kColRating,
    kColComments,
};

// Widths the list is designed with, by column index.
inline constexpr std::array<int, kColumnCount> kDesignedWidths = {143, 55, 50, 34, 52, 50,
                                                                  48,  81, 66, 41, 120};
inline constexpr int kMaxColumnWidth = 10000;

// The order and widths of the list's eleven columns, apart from any widget. The header of the
// list mirrors it; the catalogue file reads and writes it.
class ColumnLayout {
public:
    ColumnLayout();

    int Width(int column) const { return widths_[static_cast<unsigned>(column)]; }
    // Keeps the width between 0 and 10,000.
    void SetWidth(int column, int width);

    // Position of a column in the header, 0 for the leftmost.
    int Position(int column) const;
    int ColumnAt(int position) const { return order_[static_cast<unsigned>(position)]; }

    // Takes the column out of its place and inserts it at the position; the columns in between
    // shift by one place. A position past the last means the last, one before 0 means 0.
    void MoveTo(int column, int position);

    const std::array<int, kColumnCount>& Order() const { return order_; }
    const std::array<int, kColumnCount>& Widths() const { return widths_; }

    friend bool operator==(const ColumnLayout&, const ColumnLayout&) = default;

private:
    std::array<int, kColumnCount> order_;   // column index at each position
    std::array<int, kColumnCount> widths_;  // width of each column index
};

}  // namespace tallowin
