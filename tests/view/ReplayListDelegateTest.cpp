#include "view/ReplayListDelegate.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "RenderFixture.h"

namespace tallowin {
namespace {

using test::ListFixture;
using test::PictureColour;
using test::Rgb;

QRgb Inverted(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }

// Rows of the cell (between top and bottom) whose pixels at x have the colour.
std::vector<int> RowsOfColour(const QImage& image, int x, int top, int bottom, QRgb colour) {
    std::vector<int> rows;
    for (int y = top; y < bottom; ++y)
        if (image.pixel(x, y) == colour) rows.push_back(y);
    return rows;
}

TEST(ReplayListDelegate, RatingBarTakesTheBandColours) {
    ListFixture list;
    list.view.Delegate().SetStartColor(16758832);  // red 48, green 184, blue 255
    list.view.Delegate().SetEndColor(0);
    const std::int32_t ratings[] = {10, 5, 1, 0};
    for (std::int32_t rating : ratings) list.Add().Rating = rating;
    const QImage image = list.Render();
    for (int row = 0; row < 4; ++row) {
        const CellRects cell = list.Cell(row, kColRating);
        const RatingBar bar =
            RatingBarBands(ratings[row], cell.clip.top, cell.clip.bottom, 16758832, 0);
        const int x = cell.clip.left + 1;  // left of the digits
        for (int y = cell.clip.top; y < cell.clip.bottom; ++y) {
            QRgb expected = Rgb(test::kBase);
            for (const ColorBand& band : bar.bands)
                if (band.top <= y && y < band.bottom)
                    expected = qRgb(band.color & 0xFF, (band.color >> 8) & 0xFF, band.color >> 16);
            ASSERT_EQ(image.pixel(x, y), expected) << "rating " << ratings[row] << " y " << y;
        }
    }
    // Rating 10 fills the whole cell. Band 0 has no height there, so the top row takes band 1:
    // (48 + MulDiv(1, -48, 255), 184 + MulDiv(1, -184, 255), 255 + MulDiv(1, -255, 255)).
    EXPECT_EQ(image.pixel(list.Cell(0, kColRating).clip.left + 1, 0), qRgb(48, 183, 254));
    EXPECT_EQ(image.pixel(list.Cell(0, kColRating).clip.left + 1, 94), qRgb(0, 1, 1));
    // Rating 5 in the second row: 191 - 47.5 rounds to 144, the even pixel.
    const int x = list.Cell(1, kColRating).clip.left + 1;
    EXPECT_EQ(image.pixel(x, 143), Rgb(test::kBase));
    EXPECT_NE(image.pixel(x, 144), Rgb(test::kBase));
}

TEST(ReplayListDelegate, RatingDigitsInvertThePixelsUnderTheirStrokesOnly) {
    ListFixture list;
    list.view.Delegate().SetStartColor(0x3070D0);
    list.view.Delegate().SetEndColor(0x3070D0);
    list.Add().Rating = 10;
    list.Add().Rating = 0;
    const QImage image = list.Render();
    const QFontMetrics metrics(list.view.font());
    const struct {
        int row;
        QString digits;
        QRgb under;
    } cases[] = {{0, "10", qRgb(0xD0, 0x70, 0x30)}, {1, "0", Rgb(test::kBase)}};
    for (const auto& c : cases) {
        const CellRects cell = list.Cell(c.row, kColRating);
        const int w = metrics.horizontalAdvance(c.digits);
        const PixelPoint at =
            CentredTextOrigin(cell.clip, w, TextOrigin(cell.node, metrics.height()).y);
        int inverted = 0;
        for (int y = cell.clip.top; y < cell.clip.bottom; ++y) {
            for (int x = cell.clip.left; x < cell.clip.right; ++x) {
                const bool inBox =
                    x >= at.x && x < at.x + w && y >= at.y && y < at.y + metrics.height();
                const QRgb pixel = image.pixel(x, y);
                if (pixel == Inverted(c.under)) {
                    ASSERT_TRUE(inBox) << "stray inverted pixel at " << x << "," << y;
                    ++inverted;
                } else {
                    ASSERT_EQ(pixel, c.under) << c.digits.toStdString() << " at " << x << "," << y;
                }
            }
        }
        // The strokes of the digits, and not the whole box, are inverted.
        EXPECT_GT(inverted, 10) << c.digits.toStdString();
        EXPECT_LT(inverted, w * metrics.height() / 2) << c.digits.toStdString();
    }
}

TEST(ReplayListDelegate, RacePicturesStandAtTheirOffsets) {
    ListFixture list;
    TReplayEntry& one = list.Add();
    one.GameType = 0;
    one.Winners[0] = {"Boxer", kTerran};
    one.Losers[0] = {"Yellow", kZerg};
    TReplayEntry& two = list.Add();
    two.GameType = 1;
    two.Winners[0].Race = kProtoss;
    two.Winners[1].Race = kZerg;
    TReplayEntry& four = list.Add();
    four.GameType = 3;
    for (int slot = 0; slot < 4; ++slot) four.Losers[static_cast<std::size_t>(slot)].Race = kTerran;
    const QImage image = list.Render();

    const auto tileRows = [&](int row, int column, QRgb colour) {
        const CellRects cell = list.Cell(row, column);
        return RowsOfColour(image, cell.node.left + 2, cell.clip.top, cell.clip.bottom + 1, colour);
    };
    const auto range = [](int first, int count) {
        std::vector<int> rows;
        for (int i = 0; i < count; ++i) rows.push_back(first + i);
        return rows;
    };
    const QRgb red = PictureColour(kProtoss).rgb(), green = PictureColour(kTerran).rgb(),
               blue = PictureColour(kZerg).rgb();
    EXPECT_EQ(tileRows(0, kColVictory, green), range(36, 24));
    EXPECT_EQ(tileRows(0, kColDefeat, blue), range(36, 24));
    EXPECT_EQ(tileRows(1, kColVictory, red), range(96 + 16, 24));
    EXPECT_EQ(tileRows(1, kColVictory, blue), range(96 + 56, 24));
    // Four tiles touch; the last is cut by the row's grid line.
    EXPECT_EQ(tileRows(2, kColDefeat, green), range(192, 95));
    // Unused slots of the 1X1 and 2X2 games are not drawn.
    EXPECT_TRUE(tileRows(0, kColVictory, red).empty());

    // Each tile is 24 pixels wide from x0.
    const CellRects cell = list.Cell(0, kColVictory);
    EXPECT_NE(image.pixel(cell.node.left + 1, 40), green);
    EXPECT_EQ(image.pixel(cell.node.left + 2, 40), green);
    EXPECT_EQ(image.pixel(cell.node.left + 25, 40), green);
    EXPECT_NE(image.pixel(cell.node.left + 26, 40), green);
}

TEST(ReplayListDelegate, NamesAndOneLineTextsStandOnBoxesAtTheirOrigins) {
    ListFixture list;
    list.Focus();
    TReplayEntry& one = list.Add();
    one.FileName = "a.rep";
    one.GameType = 0;
    one.Winners[0].Name = "Boxer";
    one.Platform = {true, "1.08b"};
    TReplayEntry& two = list.Add();
    two.GameType = 1;
    two.Winners[0].Name = "Boxer";
    two.Winners[1].Name = "NaDa";
    list.SelectRow(0);
    list.SelectRow(1);
    const QImage image = list.Render();
    const int h = list.LineHeight();
    // Filename text at the cell's left + 24, Platform at + 32 past its picture: the leftmost
    // ink of the line lies a pixel or two past that.
    const int y0 = TextOrigin(list.Cell(0, 0).node, h).y;
    const auto firstInk = [&](int row, int column) {
        const CellRects cell = list.Cell(row, column);
        for (int x = cell.clip.left; x < cell.clip.right; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (image.pixel(x, y) == Rgb(test::kHighlightText)) return x - cell.clip.left;
        return -1;
    };
    const auto rowsWithInk = [&](int row, int column) {
        const CellRects cell = list.Cell(row, column);
        std::set<int> rows;
        for (int y = cell.clip.top; y < cell.clip.bottom; ++y)
            for (int x = cell.node.left + 26; x < cell.clip.right; ++x)
                if (image.pixel(x, y) == Rgb(test::kHighlightText)) rows.insert(y);
        return rows;
    };
    const int inkFilename = firstInk(0, kColFilename);
    const int inkPlatform = firstInk(0, kColPlatform);
    EXPECT_GE(inkFilename, 24);
    EXPECT_LE(inkFilename, 26);
    EXPECT_GE(inkPlatform, 32);
    EXPECT_LE(inkPlatform, 34);
    // The 1X1 name on the one-line height; the 2X2 names centred on their pictures.
    const auto lone = rowsWithInk(0, kColVictory);
    ASSERT_FALSE(lone.empty());
    EXPECT_GE(*lone.begin(), y0);
    EXPECT_LT(*lone.rbegin(), y0 + h);
    const auto pair = rowsWithInk(1, kColVictory);
    ASSERT_FALSE(pair.empty());
    const int firstName = 96 + 16 + (kPictureSize - h) / 2;
    const int secondName = 96 + 56 + (kPictureSize - h) / 2;
    for (int y : pair) {
        const bool inFirst = y >= firstName && y < firstName + h;
        const bool inSecond = y >= secondName && y < secondName + h;
        EXPECT_TRUE(inFirst || inSecond) << y;
    }
    EXPECT_LT(*pair.begin(), firstName + h);
    EXPECT_GE(*pair.rbegin(), secondName);
}

TEST(ReplayListDelegate, GameTypeOutsideTheTableLeavesTypeAndTeamsEmpty) {
    ListFixture list;
    TReplayEntry& e = list.Add();
    e.GameType = 7;
    e.FileName = "seven.rep";
    e.Winners[0] = {"Boxer", kTerran};
    const QImage image = list.Render();
    for (int column : {kColType, kColVictory, kColDefeat}) {
        const CellRects cell = list.Cell(0, column);
        for (int y = cell.clip.top; y < cell.clip.bottom; ++y)
            for (int x = cell.clip.left; x < cell.clip.right; ++x)
                ASSERT_EQ(image.pixel(x, y), Rgb(test::kBase)) << column << ": " << x << "," << y;
    }
    // The other columns draw as usual.
    const CellRects name = list.Cell(0, kColFilename);
    bool ink = false;
    for (int x = name.node.left; x < name.clip.right && !ink; ++x)
        for (int y = name.clip.top; y < name.clip.bottom && !ink; ++y)
            ink = image.pixel(x, y) == Rgb(test::kText);
    EXPECT_TRUE(ink);
}

// Tops of the text boxes drawn in a cell: runs of rows that hold box colour at some x.
std::vector<std::pair<int, int>> BoxRuns(const QImage& image, const CellRects& cell, QRgb box) {
    std::vector<std::pair<int, int>> runs;  // first row, row count
    for (int y = cell.clip.top; y < cell.clip.bottom; ++y) {
        bool hit = false;
        for (int x = cell.clip.left; x < cell.clip.right && !hit; ++x)
            hit = image.pixel(x, y) == box;
        if (!hit) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.push_back({y, 1});
    }
    return runs;
}

TEST(ReplayListDelegate, MapAndCommentsWrapIntoEvenlySpacedCentredLines) {
    ListFixture list;
    // Selected without the focus: the text boxes (Midlight) stand out from the row (Button).
    TReplayEntry& e = list.Add();
    e.Map = "Lost Temple";
    e.Comments = std::string(40, 'W');  // one word, far wider than the cell
    TReplayEntry& many = list.Add();
    many.Comments =
        "one two three four five six seven eight nine ten eleven twelve thirteen "
        "fourteen fifteen sixteen seventeen eighteen nineteen twenty";
    list.Add();  // empty texts
    for (int row = 0; row < 3; ++row) list.SelectRow(row);
    const QImage image = list.Render();
    const int h = list.LineHeight();
    const QRgb box = Rgb(test::kMidlight);

    const auto expectLayout = [&](int row, int column, std::size_t minLines) {
        const CellRects cell = list.Cell(row, column);
        const auto runs = BoxRuns(image, cell, box);
        EXPECT_GE(runs.size(), minLines) << row << "/" << column;
        const std::vector<int> widths(runs.size(), 0);
        const auto points = WrapLayout(widths, cell.clip.top, 0, cell.clip.Height(), 0, h);
        EXPECT_EQ(points.size(), runs.size());
        for (std::size_t i = 0; i < runs.size() && i < points.size(); ++i) {
            EXPECT_EQ(runs[i].first, points[i].y) << row << "/" << column << " line " << i;
            EXPECT_EQ(runs[i].second, h);
            // Centred on its own: the free space left and right differs by a pixel at most.
            int left = cell.clip.right, right = cell.clip.left;
            for (int x = cell.clip.left; x < cell.clip.right; ++x) {
                if (image.pixel(x, runs[i].first) != box) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            const int gapLeft = left - cell.clip.left;
            const int gapRight = cell.clip.right - right;  // includes the grid line
            EXPECT_LE(std::abs(gapLeft - gapRight), 1) << "line " << i;
        }
        return runs.size();
    };
    EXPECT_EQ(expectLayout(0, kColMap, 1), 1u);
    EXPECT_EQ(BoxRuns(image, list.Cell(0, kColMap), box).front().first, 41);  // h = 13
    EXPECT_GE(expectLayout(0, kColComments, 2), 2u);  // broken inside the word
    // As many lines as fit (7 of 13 pixels); with no gap left they touch from the top down.
    const auto full = BoxRuns(image, list.Cell(1, kColComments), box);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0], std::make_pair(96, 95 / h * h));
    EXPECT_TRUE(BoxRuns(image, list.Cell(2, kColMap), box).empty());
    EXPECT_TRUE(BoxRuns(image, list.Cell(2, kColComments), box).empty());
}

TEST(ReplayListDelegate, SystemColourReferencesTakeThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    EXPECT_EQ(ResolveColor(0xFF00000F, palette), QColor(1, 2, 3));  // the button face
    EXPECT_EQ(ResolveColor(0x8000000D, palette), QColor(4, 5, 6));  // the highlight
    EXPECT_EQ(ResolveColor(16758832, palette), QColor(48, 184, 255));
    EXPECT_EQ(ResolveColor(0, palette), QColor(0, 0, 0));
}

}  // namespace
}  // namespace tallowin
