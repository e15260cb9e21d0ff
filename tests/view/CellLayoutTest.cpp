/*
 * Tests the pure arithmetic behind the replay list's cells: the rounding helpers in Numeric, the
 * one-line text of each column, and the pixel positions of players, pictures and wrapped lines. It
 * also covers the rating bar's bands and colours, the focus rectangle and the row colours. The
 * expected numbers come from fixed cell geometry, such as a 95-pixel-high cell and a 13-pixel
 * line, so a change to the drawing arithmetic shows up as a changed number in these tables.
 */
#include "view/CellLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"
#include "view/Numeric.h"

namespace tallowin {
namespace {

// The int extremes serve as overflowing and out-of-table inputs.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// MulDiv(x, y, z) is x*y/z with halves rounded away from zero: 5*1/2 = 2.5 gives 3, and 128*95/256
// = 47.5 gives 48. The product 100000*100000 does not fit in an int, yet the result 10000000 must
// come out, so the product has to be formed wider.
TEST(Numeric, MulDivRoundsHalvesAwayFromZeroWithoutOverflow) {
    struct Case {
        int x, y, z, expected;
    } cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {128, 95, 256, 48},
        {1, -48, 255, 0},
        {128, -48, 255, -24},
        {100000, 100000, 1000, 10000000},
        {kIntMax, kIntMax, kIntMax, kIntMax},
        {kIntMin, 1, -1, -1},  // the result does not fit: -1, as Windows gives
        {7, 3, 0, -1},         // division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.x, c.y, c.z), c.expected) << c.x << '*' << c.y << '/' << c.z;
}

// A half goes to the even neighbour: 2.5 gives 2, 1.5 gives 2, and 47.5 gives 48. Anything off the
// half rounds normally.
TEST(Numeric, RoundHalfEvenTakesTheEvenNeighbourOfAHalf) {
    struct Case {
        double x, expected;
    } cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {-0.5, 0},   {-1.5, -2},
                 {-2.5, -2}, {0.49, 0}, {2.51, 3}, {-2.51, -3}, {47.5, 48}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
}

// The date is shown as dd/mm/yy. GameType 2 shows as "3x3". The size is 51234 / 1024 = 50.03, cut
// to 50K.
TEST(CellText, OneLineColumns) {
    TReplayEntry e;
    e.FileName = "C:\\Games\\Starcraft\\Maps\\Replays\\a very long replay name.rep";
    ASSERT_TRUE(TryEncodeDate(2001, 12, 5, e.FileDate));
    e.FileDate += 0.75;  // the time of day is not shown
    ASSERT_TRUE(TryEncodeTime(0, 25, 0, 0, e.Length));
    e.FileSize = 51234;
    e.GameType = 2;
    e.Platform.Version = "1.08b";
    e.Map = "Lost Temple";
    e.Comments = "nice";
    e.Rating = 7;
    e.Winners[0].Name = "Boxer";
    const struct {
        int column;
        std::string expected;
    } cases[] = {
        {kColFilename, e.FileName},
        {kColDate, "05/12/01"},
        {kColSize, "50K"},
        {kColType, "3x3"},
        {kColLength, "0:25:00"},
        {kColPlatform, "1.08b"},
        // Drawn otherwise or not at all: no one-line text.
        {kColVictory, ""},
        {kColDefeat, ""},
        {kColMap, ""},
        {kColRating, ""},
        {kColComments, ""},
        {-1, ""},
        {11, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CellText(e, c.column), c.expected) << c.column;
}

TEST(CellText, SizeInWholeKilobytes) {
    const std::pair<std::int32_t, std::string> cases[] = {{-1, "0K"},
                                                          {0, "0K"},
                                                          {1023, "0K"},
                                                          {1024, "1K"},
                                                          {2047, "1K"},
                                                          {kIntMax, "2097151K"},
                                                          {kIntMin, "-2097152K"}};
    TReplayEntry e;
    for (const auto& [size, text] : cases) {
        e.FileSize = size;
        EXPECT_EQ(CellText(e, kColSize), text) << size;
    }
}

// Type n for n from 0 to 3 shows as (n+1)x(n+1); every other value is empty.
TEST(CellText, GameTypeWithASmallXAndNothingOutsideTheTable) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, "1x1"}, {1, "2x2"}, {2, "3x3"}, {3, "4x4"}, {4, ""}, {7, ""}, {-1, ""}, {kIntMin, ""}};
    TReplayEntry e;
    for (const auto& [type, text] : cases) {
        e.GameType = type;
        EXPECT_EQ(CellText(e, kColType), text) << type;
    }
}

// Lengths are durations under any clock; the catalogue file's long time format is not used.
TEST(CellText, LengthIsADurationWhateverTheClock) {
    // The format settings are global, so the saved ones are reapplied after the loop.
    const FormatSettings saved = CurrentFormatSettings();
    FormatSettings twelveHour = saved;
    twelveHour.LongTimeFormat = "h:nn:ss AMPM";
    FormatSettings paddedDots = saved;
    paddedDots.LongTimeFormat = "hh:nn:ss";
    paddedDots.TimeSeparator = '.';
    const struct {
        int hour, minute, second;
        const char* text;
    } cases[] = {{0, 38, 44, "0:38:44"}, {0, 0, 0, "0:00:00"}, {12, 5, 9, "12:05:09"},
                 {23, 59, 59, "23:59:59"}};
    // The saved settings run last, which also checks that applying them again changes nothing.
    for (const FormatSettings& formats : {twelveHour, paddedDots, saved}) {
        SetFormatSettings(formats);
        for (const auto& c : cases) {
            TReplayEntry e;
            ASSERT_TRUE(TryEncodeTime(c.hour, c.minute, c.second, 0, e.Length));
            EXPECT_EQ(CellText(e, kColLength), c.text) << formats.LongTimeFormat;
        }
    }
    SetFormatSettings(saved);
    // A date part (a hand-edited file) is not shown; a fraction of a second is dropped.
    EXPECT_EQ(LengthText(3.0 + (25 * 60 + 0.4) / 86400.0), "0:25:00");
}

// Rows are 24 pixels apart. A single row sits at 36, and three rows start at 6 so that they are
// centred like two rows are.
TEST(PlayerRowOffsets, OneToFourRowsAndNoneOutsideTheTable) {
    const std::pair<std::int32_t, std::vector<int>> cases[] = {
        {0, {36}}, {1, {16, 56}}, {2, {6, 36, 66}}, {3, {0, 24, 48, 72}},
        {4, {}},   {-1, {}},      {7, {}}};
    for (const auto& [type, offsets] : cases) {
        const auto got = PlayerRowOffsets(type);
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), offsets) << type;
    }
}

// The lone player's picture is at 36, like PlayerRowOffsets(0), but its name sits on the cell's
// text origin at y 139. With four players, each name sits 5 pixels below its picture and 26 pixels
// to its right.
TEST(TeamLayout, NamesCentredOnTheirPicturesExceptALonePlayer) {
    // Cell of the Victory column at x 300, second row (top 96); h 13.
    const CellRects cell = CellRectsFor(kColVictory, 300, 52, 96, kRowHeight, false);
    const PixelPoint origin = TextOrigin(cell.node, 13);
    ASSERT_EQ(origin, (PixelPoint{306, 96 + 43}));

    const auto one = TeamLayout(cell.node, 0, 13);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (PlayerPlacement{0, {306, 96 + 36}, {332, 96 + 43}}));

    const auto four = TeamLayout(cell.node, 3, 13);
    ASSERT_EQ(four.size(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        const auto& p = four[static_cast<std::size_t>(slot)];
        EXPECT_EQ(p.slot, slot);
        EXPECT_EQ(p.picture, (PixelPoint{306, 96 + 24 * slot}));
        EXPECT_EQ(p.name, (PixelPoint{332, 96 + 24 * slot + 5}));
    }
    EXPECT_TRUE(TeamLayout(cell.node, 4, 13).empty());
}

// The arguments are column, left 100, width 60, top 192, height and picture. The clip ends at x
// 159, one pixel short of 100 + 60. The text starts 6 pixels in, 24 pixels in for the file name,
// and 32 pixels in for the platform with its picture.
TEST(CellRects, MarginIndentationAndPicturePushTheContentRight) {
    struct Case {
        int column;
        bool picture;
        int textLeft;  // x0, relative to the column's left edge
    } cases[] = {{kColFilename, false, 24},
                 {kColPlatform, true, 32},
                 {kColDate, false, 6},
                 {kColRating, false, 6}};
    for (const auto& c : cases) {
        const CellRects cell = CellRectsFor(c.column, 100, 60, 192, kRowHeight, c.picture);
        EXPECT_EQ(cell.clip, (PixelRect{100, 192, 159, 287})) << c.column;
        EXPECT_EQ(cell.node.top, cell.clip.top);
        EXPECT_EQ(cell.node.bottom, cell.clip.bottom);
        EXPECT_EQ(TextOrigin(cell.node, 13).x - 100, c.textLeft) << c.column;
    }
    const CellRects platform = CellRectsFor(kColPlatform, 100, 66, 192, kRowHeight, true);
    // The picture sits 4 pixels in from the left edge and 36 pixels below the top.
    EXPECT_EQ(CellPicturePosition(platform, 192), (PixelPoint{104, 228}));
}

// Index 4 is StarCraft and 3 is Brood War; every other column gets -1.
TEST(CellImageIndex, OnlyThePlatformColumnHasAPicture) {
    TReplayEntry e;
    EXPECT_EQ(CellImageIndex(e, kColPlatform), 4);
    e.Platform.Broodwar = true;
    EXPECT_EQ(CellImageIndex(e, kColPlatform), 3);
    for (int column : {0, 1, 4, 5, 7, 9, 10, 11}) EXPECT_EQ(CellImageIndex(e, column), -1);
}

// Gap g = RoundHalfEven((95 - n*13) / (n+1)), and top i = g + i*(13+g). For four lines, (95 - 52)
// / 5 = 8.6 rounds to 9, giving 9, 31, 53 and 75. At most 7 lines fit, since 7*13 = 91 while 8*13
// = 104. Each line's x is 200 + (81 - width) / 2; for width 100 that is -19 / 2 = -9, giving 191.
TEST(WrapLayout, SpacesTheLinesEvenlyAndCentresEachOne) {
    // The 95-pixel cell of an 81-pixel Map column at (200, 96), line height 13.
    const auto tops = [](std::size_t lines, int cellHeight = 95) {
        const std::vector<int> widths(lines, 41);
        std::vector<int> out;
        for (const PixelPoint& p : WrapLayout(widths, 96, 200, cellHeight, 81, 13))
            out.push_back(p.y - 96);
        return out;
    };
    EXPECT_EQ(tops(1), (std::vector<int>{41}));
    EXPECT_EQ(tops(2), (std::vector<int>{23, 59}));
    EXPECT_EQ(tops(3), (std::vector<int>{14, 41, 68}));
    EXPECT_EQ(tops(4), (std::vector<int>{9, 31, 53, 75}));  // 8.6 rounds up
    // 4 / 8 = 0.5: the even neighbour, no gap at all.
    EXPECT_EQ(tops(7), (std::vector<int>{0, 13, 26, 39, 52, 65, 78}));
    EXPECT_EQ(tops(12).size(), 7u);  // the rest is dropped
    EXPECT_TRUE(tops(0).empty());
    // (18 - 13) / 2 = 2.5: halves go to the even neighbour, not up.
    EXPECT_EQ(tops(1, 18), (std::vector<int>{2}));
    EXPECT_TRUE(tops(1, 12).empty());  // not even one line fits

    const std::vector<int> widths = {40, 81, 100, 0};
    const auto points = WrapLayout(widths, 96, 200, 95, 81, 13);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 220);
    EXPECT_EQ(points[1].x, 200);
    EXPECT_EQ(points[2].x, 191);  // -19 div 2 truncates toward zero
    EXPECT_EQ(points[3].x, 240);
}

// A line height of 0 yields no points at all.
TEST(WrapLayout, AFontWithoutHeightDrawsNothing) {
    const std::vector<int> widths = {10};
    EXPECT_TRUE(WrapLayout(widths, 0, 0, 95, 81, 0).empty());
}

// The wrap width is 8 pixels less than the cell in both cases.
TEST(WrapWidth, IsAFewPixelsLessThanTheCell) {
    EXPECT_EQ(WrapWidth(80), 72);
    EXPECT_EQ(WrapWidth(119), 111);
}

// Bar top of every rating in the 95-pixel cell, for a row whose bottom is odd (95) and one
// whose bottom is even (96): odd ratings land halfway and take the even pixel.
TEST(RatingBarBands, BarTopOfEveryRating) {
    // The bar top is bottom - RoundHalfEven(rating * height / 10), where height is bottom - top.
    // In the odd table, rating 3 gives 95 - 28.5 = 66.5, which goes to 66. In the even table,
    // rating 3 gives 96 - 28.5 = 67.5, which goes to 68.
    const int oddBottomTops[] = {95, 86, 76, 66, 57, 48, 38, 28, 19, 10, 0};
    const int evenBottomTops[] = {96, 86, 77, 68, 58, 48, 39, 30, 20, 10, 1};
    for (int rating = 0; rating <= 10; ++rating) {
        EXPECT_EQ(RatingBarBands(rating, 0, 95, 0, 0).top, oddBottomTops[rating]) << rating;
        EXPECT_EQ(RatingBarBands(rating, 1, 96, 0, 0).top, evenBottomTops[rating]) << rating;
    }
}

// Every pixel row between the bar's top and the cell's bottom lies in exactly one band of
// positive height, and no band reaches outside the bar.
void ExpectBandsTileTheBar(const RatingBar& bar, int bottom, const std::string& what) {
    // Scans from the lower of the two ends through two rows past the higher, so that rows just
    // outside the bar are checked to hold no band.
    for (int y = std::min(bar.top, bottom); y < std::max(bar.top, bottom) + 2; ++y) {
        int holders = 0;
        // A band holds the rows from its top up to, but not including, its bottom; an empty band
        // holds none.
        for (const ColorBand& band : bar.bands) holders += band.top <= y && y < band.bottom;
        const bool inBar = bar.top <= y && y < bottom;
        ASSERT_EQ(holders, inBar ? 1 : 0) << what << " row " << y;
    }
}

TEST(RatingBarBands, EveryPixelRowInExactlyOneBand) {
    // Ratings -1 and 11 lie off the 0 to 10 scale, and each cell's top is 95 pixels above its
    // bottom.
    for (int rating = -1; rating <= 11; ++rating) {
        for (int bottom : {95, 96, 191}) {
            const RatingBar bar = RatingBarBands(rating, bottom - 95, bottom, 0x30B8FF, 0);
            ExpectBandsTileTheBar(bar, bottom, "rating " + std::to_string(rating));
        }
    }
}

TEST(RatingBarBands, RatingsOutsideTheScaleReachOutOfTheCell) {
    // Rating 11 gives 95 - 104.5 = -9.5, which becomes -10. Rating -1 gives 95 + 9.5 = 104.5,
    // which becomes 104, below the cell.
    EXPECT_EQ(RatingBarBands(11, 0, 95, 0, 0).top, -10);  // -9.5, even
    // Below 0 the bar starts under the cell and covers no pixel of it.
    const RatingBar below = RatingBarBands(-1, 0, 95, 0, 0);
    EXPECT_EQ(below.top, 104);
    for (const ColorBand& band : below.bands) EXPECT_LE(band.bottom, band.top);
    // Extreme values from a hand-edited file: still one contiguous bar ending at the bottom.
    for (std::int32_t rating : {kIntMax, kIntMin, 300000000, -300000000}) {
        const RatingBar bar = RatingBarBands(rating, 0, 95, 0, 0xFFFFFF);
        EXPECT_EQ(bar.bands.front().top, bar.top) << rating;
        EXPECT_EQ(bar.bands.back().bottom, 95) << rating;
        for (std::size_t i = 1; i < bar.bands.size(); ++i)
            EXPECT_EQ(bar.bands[i].top, bar.bands[i - 1].bottom) << rating;
    }
}

// Band i's colour is start + MulDiv(i, end - start, 255) for each channel, with red in the low
// byte. The band colours stay the same for ratings 1 to 10. In the grey case, band 1 gets
// MulDiv(1, 255, 255) = 1 in each channel, giving 0x010101.
TEST(RatingBarBands, BandColoursDependOnTheIndexAlone) {
    const TColor start = 16758832;  // red 48, green 184, blue 255
    const TColor end = 0;
    for (int rating = 1; rating <= 10; ++rating) {
        const RatingBar bar = RatingBarBands(rating, 0, 95, start, end);
        EXPECT_EQ(bar.bands[0].color, start) << rating;
        EXPECT_EQ(bar.bands[255].color, end) << rating;
        // 48 + MulDiv(128, -48, 255) = 24; 184 - 92 = 92; 255 - 128 = 127.
        EXPECT_EQ(bar.bands[128].color, 24u | (92u << 8) | (127u << 16)) << rating;
    }
    const RatingBar grey = RatingBarBands(10, 0, 95, 0x000000, 0xFFFFFF);
    EXPECT_EQ(grey.bands[1].color, 0x010101u);
    EXPECT_EQ(grey.bands[254].color, 0xFEFEFEu);
    // One colour when both ends are the same.
    for (const ColorBand& band : RatingBarBands(6, 0, 95, 0x123456, 0x123456).bands)
        EXPECT_EQ(band.color, 0x123456u);
    // The top row of a short bar takes the colour of the first band that has height.
    const RatingBar shortBar = RatingBarBands(1, 0, 95, 0x000000, 0xFFFFFF);
    // Rating 1 gives a bar 9 pixels high starting at 86. Bands before 14 start and end on the same
    // row, so they are empty.
    std::size_t first = 0;
    while (shortBar.bands[first].bottom <= shortBar.bands[first].top) ++first;
    EXPECT_EQ(shortBar.bands[first].top, 86);
    EXPECT_EQ(first, 14u);  // MulDiv(14, 9, 256) = 0, MulDiv(15, 9, 256) = 1
}

// Centring uses 40 of the 41 pixels: 300 + (40 - 13) / 2 = 313, and a 60-pixel text gets -10,
// giving 290. The y value passes through unchanged.
TEST(CentredTextOrigin, CentresOnTheCellWithoutItsGridLine) {
    const PixelRect clip{300, 96, 340, 191};  // a 41-pixel column
    EXPECT_EQ(CentredTextOrigin(clip, 12, 139), (PixelPoint{314, 139}));
    EXPECT_EQ(CentredTextOrigin(clip, 13, 139), (PixelPoint{313, 139}));
    EXPECT_EQ(CentredTextOrigin(clip, 60, 139), (PixelPoint{290, 139}));
}

// The rectangle runs from -scroll to width - scroll and from the top down to top plus height.
TEST(FocusRect, SpansEveryColumnWhateverTheScroll) {
    EXPECT_EQ(FocusRect(96, 96, 740, 0), (PixelRect{0, 96, 740, 192}));
    EXPECT_EQ(FocusRect(96, 96, 740, 120), (PixelRect{-120, 96, 620, 192}));
}

// Only selection with focus uses the highlight colours. A row without selection looks the same
// whether or not it has focus.
TEST(RowColours, ByRowState) {
    struct Case {
        bool selected, focused;
        SysColor fill, text, background;
    } cases[] = {
        {true, true, SysColor::Highlight, SysColor::HighlightText, SysColor::Highlight},
        {true, false, SysColor::BtnFace, SysColor::WindowText, SysColor::InactiveBorder},
        {false, true, SysColor::Window, SysColor::WindowText, SysColor::Window},
        {false, false, SysColor::Window, SysColor::WindowText, SysColor::Window},
    };
    for (const auto& c : cases) {
        const RowState state = RowStateOf(c.selected, c.focused);
        EXPECT_EQ(RowFill(state), c.fill);
        EXPECT_EQ(RowTextColors(state).text, c.text);
        EXPECT_EQ(RowTextColors(state).background, c.background);
    }
}

}  // namespace
}  // namespace tallowin
