#pragma once

#include <array>
#include <string_view>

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

// What the list, its header and the catalogue file know of one column.
struct ColumnFacts {
    std::string_view Caption;
    std::string_view Hint;
    int DesignedWidth;
    // The user may drag its edge. Date, Size, Type and Length cannot be: their texts all have
    // one width ("00/00/00", "9999K", "4x4", "0:00:00"), which the header fits them to.
    bool Resizable;
    // Its width comes back from the catalogue file. Date, Type and Length always come back at
    // their designed width, whatever the file holds, as the files have always been read. Size is
    // fixed in the header too but has always been read back like the free columns, and other
    // copies of the program that share the file still do; so it keeps the width stored.
    bool StoredWidthApplies;
};

// The columns by index, in their designed order.
inline constexpr std::array<ColumnFacts, kColumnCount> kColumns = {{
    {"Filename", "File Name of the replay", 143, true, true},
    {"Date", "The Date of the game", 55, false, false},
    {"Size", "The Size of the replay file", 50, false, true},
    {"Type", "The Type(kind) of the game", 34, false, false},
    {"Victory", "The players in the Victorious team", 52, true, true},
    {"Defeat", "The players of the Defeated team", 50, true, true},
    {"Length", "The Length (time) of the game", 48, false, false},
    {"Map", "The Map the game was played on", 81, true, true},
    {"Platform", "Platform and version of Starcraft the game was played on", 66, true, true},
    {"Rating", "How good the game is", 41, true, true},
    {"Comments", "Free style comments about the game", 120, true, true},
}};

// Widths the list is designed with, by column index.
inline constexpr std::array<int, kColumnCount> kDesignedWidths = [] {
    std::array<int, kColumnCount> widths{};
    for (int c = 0; c < kColumnCount; ++c)
        widths[static_cast<unsigned>(c)] = kColumns[static_cast<unsigned>(c)].DesignedWidth;
    return widths;
}();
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
