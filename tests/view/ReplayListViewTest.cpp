#include "view/ReplayListView.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <stdexcept>

#include "RenderFixture.h"

namespace tallowin {
namespace {

using test::ListFixture;
using test::Rgb;

TEST(ReplayListView, RowsOf96PixelsUnderAn18PixelHeader) {
    ListFixture list;
    for (int i = 0; i < 3; ++i) list.Add();
    EXPECT_EQ(list.view.header()->height(), 18);
    EXPECT_EQ(list.view.visualRect(list.model.index(1, 3)).top(), 96);
    EXPECT_EQ(list.view.visualRect(list.model.index(2, 3)).height(), 96);
    EXPECT_EQ(list.view.indentation(), 18);
    EXPECT_EQ(list.view.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.view.selectionBehavior(), QAbstractItemView::SelectRows);
}

// The grid: a line along the bottom of each row and the right edge of each column.
TEST(ReplayListView, GridLinesAlongRowsAndColumns) {
    ListFixture list;
    list.Add();
    const QImage image = list.Render();
    const QRgb grid = Rgb(test::kMidlight);
    const CellRects date = list.Cell(0, kColDate);
    EXPECT_EQ(image.pixel(date.clip.right, 10), grid);
    EXPECT_EQ(image.pixel(date.clip.left + 10, 95), grid);
    EXPECT_EQ(image.pixel(date.clip.right - 1, 10), Rgb(test::kBase));
    EXPECT_EQ(image.pixel(date.clip.left + 10, 94), Rgb(test::kBase));
}

// The rows fill the list's width themselves; the list fills only what lies below the last
// row, with its background, whatever was there before.
TEST(ReplayListView, BelowTheLastRowIsTheListsBackground) {
    struct Case {
        const char* name;
        int rows;
        bool scrolledToTheEnd;
    };
    const Case cases[] = {
        {"no rows", 0, false}, {"two rows", 2, false}, {"scrolled to the last row", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture list;
        for (int i = 0; i < c.rows; ++i) list.Add();
        if (c.scrolledToTheEnd) list.view.scrollToBottom();
        QCoreApplication::processEvents();
        int bottom = 0;
        if (c.rows > 0) bottom = list.view.visualRect(list.model.index(c.rows - 1, 3)).bottom() + 1;
        const QSize size = list.view.viewport()->size();
        ASSERT_LT(bottom, size.height());
        // The whole list, and only a strip below the rows, as a partial repaint would ask.
        for (const QRegion& region : {QRegion(QRect(QPoint(), size)),
                                      QRegion(QRect(40, bottom, 200, size.height() - bottom))}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::gray);
            // render() puts the region's corner at the offset given.
            list.view.viewport()->render(&image, region.boundingRect().topLeft(), region);
            for (const QRect& rect : region) {
                for (int y = std::max(rect.top(), bottom); y <= rect.bottom(); y += 3) {
                    for (int x = rect.left(); x <= rect.right(); x += 5) {
                        ASSERT_EQ(image.pixel(x, y), Rgb(test::kBase)) << x << "," << y;
                    }
                }
            }
            if (bottom > 0) {
                EXPECT_NE(image.pixel(10, bottom - 1), qRgb(128, 128, 128));
            }
        }
    }
}

TEST(ReplayListView, RowFillFollowsSelectionAndFocus) {
    ListFixture list;
    for (int i = 0; i < 3; ++i) list.Add().Rating = 0;
    list.SelectRow(1);
    // Right of the last column the row is still filled across the list's width.
    int total = 0;
    for (int width : kDesignedWidths) total += width;
    const int x = total + 20;
    ASSERT_LT(x, list.view.viewport()->width());

    list.view.clearFocus();
    QImage image = list.Render();
    EXPECT_EQ(image.pixel(x, 96 + 10), Rgb(test::kButton));
    EXPECT_EQ(image.pixel(x, 10), Rgb(test::kBase));
    // Texts of the unfocused selection stand on inactive-border boxes.
    const CellRects size = list.Cell(1, kColSize);
    const int y0 = TextOrigin(size.node, list.LineHeight()).y;
    EXPECT_EQ(image.pixel(size.node.left + 2, y0), Rgb(test::kMidlight));

    list.Focus();
    image = list.Render();
    EXPECT_EQ(image.pixel(x, 96 + 10), Rgb(test::kHighlight));
    EXPECT_EQ(image.pixel(x, 192 + 10), Rgb(test::kBase));
    EXPECT_EQ(image.pixel(size.node.left + 2, y0), Rgb(test::kHighlight));
}

TEST(ReplayListView, PlatformPictureBeforeItsVersion) {
    ListFixture list;
    list.Add().Platform = {true, "1.08b"};
    list.Add().Platform = {false, "1.04"};
    const QImage image = list.Render();
    for (int row = 0; row < 2; ++row) {
        const CellRects cell = list.Cell(row, kColPlatform, true);
        const QRgb expected = test::PictureColour(row == 0 ? 3 : 4).rgb();
        const int top = row * 96 + 36;
        EXPECT_EQ(image.pixel(cell.clip.left + 4, top), expected);
        EXPECT_EQ(image.pixel(cell.clip.left + 27, top + 23), expected);
        EXPECT_NE(image.pixel(cell.clip.left + 3, top), expected);
        EXPECT_NE(image.pixel(cell.clip.left + 4, top - 1), expected);
        EXPECT_NE(image.pixel(cell.clip.left + 28, top), expected);
        EXPECT_EQ(cell.node.left + 2, cell.clip.left + 32);
    }
}

// The focus rectangle inverts every other pixel along the focused row's edges, across all
// eleven columns, focused list or not.
TEST(ReplayListView, FocusRectangleOverTheWholeFocusedRow) {
    ListFixture list;
    for (int i = 0; i < 3; ++i) list.Add();
    list.view.setCurrentIndex(list.model.index(1, 0));
    list.view.selectionModel()->clearSelection();
    for (bool focused : {false, true}) {
        if (focused)
            list.Focus();
        else
            list.view.clearFocus();
        const QImage image = list.Render();
        int left = 0;
        for (int column = 0; column < kColumnCount; ++column) {
            const int width = kDesignedWidths[static_cast<unsigned>(column)];
            int dots = 0, others = 0;
            for (int x = left; x < left + width - 1; ++x) {  // the grid line aside
                dots += image.pixel(x, 96) != Rgb(test::kBase);
                others += image.pixel(x, 0) != Rgb(test::kBase) ||
                          image.pixel(x, 192) != Rgb(test::kBase);
            }
            EXPECT_GE(dots, width / 2 - 1) << "column " << column << " focused " << focused;
            EXPECT_EQ(others, 0) << "column " << column;
            left += width;
        }
        // The left edge and the bottom edge too.
        EXPECT_NE(image.pixel(0, 97), image.pixel(0, 98));
        EXPECT_NE(image.pixel(300, 191), image.pixel(301, 191));
    }
}

TEST(ReplayListView, FocusRectangleFollowsTheHorizontalScroll) {
    ListFixture list({400, 300});
    list.Add();
    list.view.setCurrentIndex(list.model.index(0, 0));
    list.view.horizontalScrollBar()->setValue(list.view.horizontalScrollBar()->maximum());
    const int scroll = list.view.header()->offset();
    ASSERT_GT(scroll, 0);
    int total = 0;
    for (int width : kDesignedWidths) total += width;
    const QImage image = list.Render();
    const int rightEdge = total - scroll - 1;
    ASSERT_LT(rightEdge, list.view.viewport()->width());
    // The right edge's dots alternate down the row.
    EXPECT_NE(image.pixel(rightEdge, 40), image.pixel(rightEdge, 41));
    EXPECT_EQ(image.pixel(rightEdge, 40), image.pixel(rightEdge, 42));
}

// The list reaches its rows through the model's roles alone: with a sorting proxy on top, each
// row shows the cells of the entry the proxy puts there, pixel for pixel.
TEST(ReplayListView, AProxyOnTopShowsTheSameCells) {
    ListFixture list;
    const char* names[] = {"a.rep", "b.rep", "c.rep"};
    for (int i = 0; i < 3; ++i) {
        TReplayEntry& e = list.Add();
        e.FileName = names[i];
        e.GameType = i;
        e.Winners[0] = {"W", static_cast<std::uint8_t>(i)};
        e.Map = std::string(static_cast<std::size_t>(i + 1) * 8, 'm') + " map";
        e.Platform = {i == 1, "1.08b"};
        e.Rating = 3 * i;
    }
    list.view.Delegate().SetStartColor(0x3070D0);
    list.SelectRow(2);
    const QImage direct = list.Render();

    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&list.model);
    proxy.sort(kColFilename, Qt::DescendingOrder);  // c b a
    list.view.setModel(&proxy);
    for (int column = 0; column < kColumnCount; ++column)
        list.view.header()->resizeSection(column, kDesignedWidths[static_cast<unsigned>(column)]);
    list.view.selectionModel()->select(proxy.index(0, 0), QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
    const QImage proxied = list.Render();
    int width = 0;
    for (int w : kDesignedWidths) width += w;
    // The tree lines in front of the file names differ for the last row; the rest may not.
    const int from = kCellMargin + kIndentation;
    for (int row = 0; row < 3; ++row) {
        const QRect source(from, row * kRowHeight, width - from, kRowHeight);
        const QRect shown(from, (2 - row) * kRowHeight, width - from, kRowHeight);
        EXPECT_EQ(direct.copy(source), proxied.copy(shown)) << "row " << row;
    }
    EXPECT_NE(direct.copy(0, 0, width, kRowHeight), direct.copy(0, kRowHeight, width, kRowHeight));
}

TEST(ReplayListView, OnlyVisibleCellsAreDrawn) {
    ListFixture list({1000, 300});
    list.catalogue.Rebuild([](Catalogue& c) {
        c.AppendMany(100000);
        for (std::size_t i = 0; i < c.size(); ++i) c.Entry(i).GameType = 3;
    });
    list.pictureCalls = 0;
    list.Render();
    // At most four rows show, each with 8 race pictures and a platform picture.
    EXPECT_GT(list.pictureCalls, 0);
    EXPECT_LE(list.pictureCalls, 4 * 9);
}

TEST(ReplayListView, EveryPaintIsAnnounced) {
    ListFixture list;
    list.Add();
    QSignalSpy painted(&list.view, &ReplayListView::painted);
    list.Render();
    list.Render();
    EXPECT_EQ(painted.count(), 2);
}

// A cell whose drawing fails stays undrawn, the other cells are drawn, and the message comes
// after the paint, once until a whole paint succeeds again.
TEST(ReplayListView, AFailingCellIsReportedOnceAfterThePaint) {
    ListFixture list;
    TReplayEntry& e = list.Add();
    e.GameType = 0;
    e.Winners[0].Race = kZerg;
    e.Losers[0].Race = kTerran;
    e.FileName = "broken.rep";
    bool broken = true;
    list.pictures = [&broken](int index) {
        if (broken && index == kZerg) throw std::runtime_error("no picture");
        return test::SquarePicture(index);
    };
    QStringList messages;
    list.view.SetPaintFailureHandler([&messages](const QString& text) { messages << text; });

    QImage image = list.Render();
    EXPECT_TRUE(messages.isEmpty());  // not inside the paint
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList{"Error Painting Node"});
    const CellRects victory = list.Cell(0, kColVictory);
    for (int y = victory.clip.top; y < victory.clip.bottom; ++y)
        for (int x = victory.clip.left; x < victory.clip.right; ++x)
            ASSERT_EQ(image.pixel(x, y), Rgb(test::kBase)) << x << "," << y;
    const CellRects defeat = list.Cell(0, kColDefeat);
    EXPECT_EQ(image.pixel(defeat.node.left + 2, 40), test::PictureColour(kTerran).rgb());

    for (int i = 0; i < 3; ++i) list.Render();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);

    broken = false;
    list.Render();
    broken = true;
    list.Render();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 2);
}

}  // namespace
}  // namespace tallowin
