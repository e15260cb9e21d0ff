#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// What the list's cells show and where, computed without a window: the Qt drawing code only
// applies these results to a painter.

inline constexpr int kRowHeight = 96;
inline constexpr int kIndentation = 18;
inline constexpr int kCellMargin = 4;
inline constexpr int kPictureSize = 24;
// Puts a 24-pixel picture in the middle of the 96-pixel row.
inline constexpr int kPictureTop = 36;
inline constexpr int kRatingBandCount = 256;

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Right and bottom are exclusive, as in the list's own coordinates.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The two rectangles of a cell: `clip` is the cell without its grid lines, `node` is where its
// content starts (past the margin, the indentation of column 0 and a picture the list drew).
struct CellRects {
    PixelRect clip;
    PixelRect node;
};

CellRects CellRectsFor(int column, int columnLeft, int columnWidth, int rowTop, int rowHeight,
                       bool hasPicture);

// Picture the list itself draws in a cell: 3 (Brood War) or 4 (StarCraft) in the Platform
// column, -1 (none) elsewhere.
int CellImageIndex(const TReplayEntry& entry, int column);
PixelPoint CellPicturePosition(const CellRects& cell, int rowTop);

// Where one line of text stands in a cell: x0 and y0, with `lineHeight` the list font's h.
PixelPoint TextOrigin(const PixelRect& node, int lineHeight);

// The one-line text of columns 0, 1, 2, 3, 6 and 8; empty for the others.
std::string CellText(const TReplayEntry& entry, int column);

// A game's length as a duration, "h:mm:ss" ("0:38:44"), whatever the locale's clock: the long
// time format of a 12-hour clock would show "12:38:44 AM". The catalogue file keeps that
// format; only the list and the dialog show the duration.
std::string LengthText(TDateTime length);

// Offsets of one team's player pictures from the top of the cell; empty outside 0..3.
std::span<const int> PlayerRowOffsets(std::int32_t gameType);

struct PlayerPlacement {
    int slot = 0;  // element of Winners / Losers
    PixelPoint picture;
    PixelPoint name;
    friend bool operator==(const PlayerPlacement&, const PlayerPlacement&) = default;
};

std::vector<PlayerPlacement> TeamLayout(const PixelRect& node, std::int32_t gameType,
                                        int lineHeight);

// Width the Map and Comments texts are wrapped to in a cell of the given outer width: less a
// 2-pixel frame and an inner margin on each side, as a multi-line edit box of that width has.
int WrapWidth(int cellWidth);

// Places the wrapped lines of a Map or Comments cell: as many as fit, spaced evenly, each
// centred on its own. The result holds one top-left point per line drawn.
std::vector<PixelPoint> WrapLayout(std::span<const int> lineWidths, int cellTop, int cellLeft,
                                   int cellHeight, int columnWidth, int lineHeight);

struct ColorBand {
    int top = 0;     // inclusive
    int bottom = 0;  // exclusive; bottom <= top draws nothing
    TColor color = 0;
};

struct RatingBar {
    int top = 0;
    std::array<ColorBand, kRatingBandCount> bands;
};

// The rating's colour bar between `top` and `bottom` (exclusive), from startColor to endColor.
// Both colours are plain RGB values here; system colour references are resolved by the caller.
RatingBar RatingBarBands(std::int32_t rating, int top, int bottom, TColor startColor,
                         TColor endColor);

// Left edge of a text of the given width centred in the cell, at height y0.
PixelPoint CentredTextOrigin(const PixelRect& clip, int textWidth, int y0);

// The dotted rectangle over the focused row: every column, grid lines included, also when the
// list is scrolled sideways.
PixelRect FocusRect(int rowTop, int rowHeight, int totalColumnsWidth, int horizontalScroll);

enum class SysColor { Highlight, HighlightText, Window, WindowText, InactiveBorder, BtnFace };

enum class RowState { Normal, SelectedFocused, SelectedUnfocused };

RowState RowStateOf(bool selected, bool listHasFocus);

struct TextColors {
    SysColor text;
    SysColor background;
};

SysColor RowFill(RowState state);
TextColors RowTextColors(RowState state);

}  // namespace tallowin
