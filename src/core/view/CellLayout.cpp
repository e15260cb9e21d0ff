/*
 * Turns a replay entry and a row's geometry into drawing results without a window: cell
 * rectangles, the text and picture of one-line columns, player picture and name positions for each
 * team size, the placement of wrapped lines, the banded colour bar of a rating, and a row's system
 * colours from selection and focus. Each function is independent and keeps no state. TextOrigin
 * and TeamLayout place content relative to a node rectangle such as the one CellRectsFor yields.
 */
#include "view/CellLayout.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"
#include "view/Numeric.h"

namespace tallowin {
namespace {

// Multi-line edit boxes keep a small margin inside their frame.
constexpr int kWrapFrame = 2;
constexpr int kWrapInnerMargin = 2;

// Picture tops within the 96-pixel row for one team of each size, spacing the 24-pixel pictures
// evenly: two at 16 and 56 leave 16 pixels above, between and below them, and four at 0, 24, 48
// and 72 fill the row.
constexpr std::array<int, 1> kOffsets1x1 = {36};
constexpr std::array<int, 2> kOffsets2x2 = {16, 56};
constexpr std::array<int, 3> kOffsets3x3 = {6, 36, 66};
constexpr std::array<int, 4> kOffsets4x4 = {0, 24, 48, 72};

// A colour keeps red in the lowest byte, green in the next and blue in the third; higher bits are
// ignored.
int Red(TColor c) { return static_cast<int>(c & 0xFF); }
int Green(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// Each channel is masked to a byte, so a value outside 0..255 wraps instead of spilling into the
// next channel.
TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
           (static_cast<TColor>(b & 0xFF) << 16);
}

}  // namespace

CellRects CellRectsFor(int column, int columnLeft, int columnWidth, int rowTop, int rowHeight,
                       bool hasPicture) {
    CellRects cell;
    // Right and bottom are exclusive, so the -1 leaves out the last pixel column and row: a column
    // at 100 with width 80 clips to pixels 100..178, keeping pixel 179, its grid line, outside.
    cell.clip = {columnLeft, rowTop, columnLeft + columnWidth - 1, rowTop + rowHeight - 1};
    cell.node = cell.clip;
    cell.node.left += kCellMargin;
    // Only the file name column is indented; a picture then adds its 24 pixels plus a 2-pixel gap.
    if (column == kColFilename) cell.node.left += kIndentation;
    if (hasPicture) cell.node.left += kPictureSize + 2;
    return cell;
}

int CellImageIndex(const TReplayEntry& entry, int column) {
    if (column != kColPlatform) return -1;
    // Every column other than Platform gets -1, so no picture is drawn there; Platform picks its
    // picture by the Broodwar flag.
    return entry.Platform.Broodwar ? 3 : 4;
}

PixelPoint CellPicturePosition(const CellRects& cell, int rowTop) {
    return {cell.clip.left + kCellMargin, rowTop + kPictureTop};
}

PixelPoint TextOrigin(const PixelRect& node, int lineHeight) {
    // Centres one line vertically, then shifts it 2 pixels right and down: a 96-pixel node with a
    // 16-pixel font puts the text at top + 40 + 2 = top + 42.
    return {node.left + 2, node.top + (node.Height() - lineHeight) / 2 + 2};
}

std::string CellText(const TReplayEntry& entry, int column) {
    switch (column) {
        case kColFilename:
            return entry.FileName;
        case kColDate:
            return DateToStr(entry.FileDate);
        case kColSize:
            // Size is shown in whole kilobytes, truncated: 1535 bytes show as 1K and 1023 as 0K.
            return std::to_string(entry.FileSize / 1024) + "K";
        case kColType:
            // Only game types 0..3 have text, 0 giving 1x1 and 3 giving 4x4; any other code shows
            // nothing.
            if (entry.GameType < 0 || entry.GameType > 3) return {};
            return std::string{static_cast<char>('1' + entry.GameType), 'x',
                               static_cast<char>('1' + entry.GameType)};
        case kColLength:
            return LengthText(entry.Length);
        case kColPlatform:
            return entry.Platform.Version;
        default:
            return {};
    }
}

std::string LengthText(TDateTime length) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    // Only hour, minute and second are used, and the hour is not padded, so 38 minutes 44 seconds
    // reads 0:38:44.
    DecodeTime(length, hour, minute, second, millisecond);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
    return text;
}

// The spans view static arrays, so callers may keep them for the life of the program.
std::span<const int> PlayerRowOffsets(std::int32_t gameType) {
    switch (gameType) {
        case 0:
            return kOffsets1x1;
        case 1:
            return kOffsets2x2;
        case 2:
            return kOffsets3x3;
        case 3:
            return kOffsets4x4;
        default:
            return {};
    }
}

std::vector<PlayerPlacement> TeamLayout(const PixelRect& node, std::int32_t gameType,
                                        int lineHeight) {
    const std::span<const int> offsets = PlayerRowOffsets(gameType);
    // Every picture shares the text origin's x; only the top differs per slot.
    const PixelPoint origin = TextOrigin(node, lineHeight);
    std::vector<PlayerPlacement> players;
    players.reserve(offsets.size());
    for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
        const int top = node.top + offsets[slot];
        // A lone player's name lines up with the one-line columns rather than its picture.
        const int nameTop = gameType == 0 ? origin.y : top + (kPictureSize - lineHeight) / 2;
        // The name starts 26 pixels right of the picture (its 24 pixels plus a 2-pixel gap); in
        // team games it is centred on the picture, so a 16-pixel font starts 4 pixels below the
        // picture's top.
        players.push_back({static_cast<int>(slot), {origin.x, top}, {origin.x + 26, nameTop}});
    }
    return players;
}

// A 100-pixel cell wraps at 100 - 4 - 4 = 92 pixels.
int WrapWidth(int cellWidth) { return cellWidth - 2 * kWrapFrame - 2 * kWrapInnerMargin; }

std::vector<PixelPoint> WrapLayout(std::span<const int> lineWidths, int cellTop, int cellLeft,
                                   int cellHeight, int columnWidth, int lineHeight) {
    std::vector<PixelPoint> points;
    // A font without height fits no line; it must not divide by zero.
    if (lineHeight <= 0 || cellHeight <= 0) return points;
    // Lines beyond those that fit whole are dropped: a 90-pixel cell with a 16-pixel font shows at
    // most 5, however many were wrapped.
    const auto n =
        std::min<std::size_t>(lineWidths.size(), static_cast<std::size_t>(cellHeight / lineHeight));
    if (n == 0) return points;
    const int lines = static_cast<int>(n);
    // The spare height is split into lines + 1 equal gaps, above, between and below: 3 lines of 16
    // in 90 pixels leave 42, and 42 / 4 = 10.5 rounds to 10, giving tops at cellTop + 10, 36 and
    // 62.
    const int gap = ClampToInt(RoundHalfEven(static_cast<double>(cellHeight - lines * lineHeight) /
                                             static_cast<double>(lines + 1)));
    points.reserve(n);
    for (int i = 0; i < lines; ++i) {
        const int top = cellTop + gap * (i + 1) + lineHeight * i;
        // Each line is centred in the column by its own width; a line wider than the column starts
        // left of cellLeft.
        points.push_back(
            {cellLeft + (columnWidth - lineWidths[static_cast<std::size_t>(i)]) / 2, top});
    }
    return points;
}

RatingBar RatingBarBands(std::int32_t rating, int top, int bottom, TColor startColor,
                         TColor endColor) {
    // A rating of 0 puts the top at bottom, 10 at top, and 5 halfway: top 10, bottom 90 and rating
    // 5 give 90 - 8 * 5 = 50.
    const double exact = RoundHalfEven(static_cast<double>(bottom) -
                                       (static_cast<double>(bottom) - top) / 10.0 * rating);
    // Only a rating in the hundreds of millions reaches these limits. They keep the bar's top
    // and its height within an int, so every band below is computed exactly.
    constexpr double kIntMin = std::numeric_limits<int>::min();
    constexpr double kIntMax = std::numeric_limits<int>::max();
    const double lowest = std::max(kIntMin, static_cast<double>(bottom) - kIntMax);
    const double highest = std::min(kIntMax, static_cast<double>(bottom) - kIntMin);
    RatingBar bar;
    bar.top = static_cast<int>(std::clamp(exact, lowest, highest));
    // Computed in 64 bits; the clamp above keeps the result within an int.
    const int height = static_cast<int>(std::int64_t{bottom} - bar.top);
    const int rs = Red(startColor), gs = Green(startColor), bs = Blue(startColor);
    const int re = Red(endColor), ge = Green(endColor), be = Blue(endColor);
    for (int i = 0; i < kRatingBandCount; ++i) {
        ColorBand& band = bar.bands[static_cast<std::size_t>(i)];
        // Each band takes a rounded 1/256 share of the height, so neighbouring bands meet without
        // gap or overlap; with a 40-pixel bar from 50, bands 0 and 1 both span 50..50 and draw
        // nothing.
        band.top = bar.top + MulDiv(i, height, kRatingBandCount);
        band.bottom = bar.top + MulDiv(i + 1, height, kRatingBandCount);
        // Each channel moves i/255 of the way from start to end, so band 0 has the start colour
        // and band 255, the last, exactly the end colour.
        band.color = Rgb(rs + MulDiv(i, re - rs, 255), gs + MulDiv(i, ge - gs, 255),
                         bs + MulDiv(i, be - bs, 255));
    }
    return bar;
}

PixelPoint CentredTextOrigin(const PixelRect& clip, int textWidth, int y0) {
    // A text wider than the cell gets a left edge before clip.left by half the excess.
    return {clip.left + (clip.Width() - textWidth) / 2, y0};
}

PixelRect FocusRect(int rowTop, int rowHeight, int totalColumnsWidth, int horizontalScroll) {
    // Left is minus the scroll, so the rectangle also covers columns scrolled out of view; its
    // bottom is one pixel below a cell clip's, taking the row's last pixel line in.
    return {-horizontalScroll, rowTop, totalColumnsWidth - horizontalScroll, rowTop + rowHeight};
}

RowState RowStateOf(bool selected, bool listHasFocus) {
    if (!selected) return RowState::Normal;
    return listHasFocus ? RowState::SelectedFocused : RowState::SelectedUnfocused;
}

// A state value outside the three cases falls through to the Normal colours, as Normal itself
// does; RowTextColors does the same.
SysColor RowFill(RowState state) {
    switch (state) {
        case RowState::SelectedFocused:
            return SysColor::Highlight;
        case RowState::SelectedUnfocused:
            // A selected row in a list without focus gets the button face fill rather than the
            // highlight.
            return SysColor::BtnFace;
        case RowState::Normal:
            break;
    }
    return SysColor::Window;
}

TextColors RowTextColors(RowState state) {
    switch (state) {
        case RowState::SelectedFocused:
            return {SysColor::HighlightText, SysColor::Highlight};
        case RowState::SelectedUnfocused:
            return {SysColor::WindowText, SysColor::InactiveBorder};
        case RowState::Normal:
            break;
    }
    return {SysColor::WindowText, SysColor::Window};
}

}  // namespace tallowin
