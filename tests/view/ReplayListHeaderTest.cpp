#include "view/ReplayListHeader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tallowin {
namespace {

// A header on a view with eleven columns, as the main window sets it up.
struct HeaderFixture {
    QStandardItemModel model{1, kColumnCount};
    QTreeView view;
    ReplayListHeader* header = new ReplayListHeader;
    std::vector<int> savedAsked;

    HeaderFixture() {
        view.setHeader(header);
        view.setModel(&model);
        view.resize(1200, 300);
        header->ApplyLayout(ColumnLayout{});
        header->SetSavedWidthSource([this](int column) {
            savedAsked.push_back(column);
            return column == kColComments ? 10 : 77;
        });
        view.show();
        QCoreApplication::processEvents();
    }

    void Drag(int column, int toColumn) {
        const int y = header->height() / 2;
        const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, y);
        const QPoint to(header->sectionViewportPosition(toColumn) + 3, y);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            const QPointF at = from + (to - from) * step / 10;
            QMouseEvent move(QEvent::MouseMove, at, header->viewport()->mapToGlobal(at),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &move);
        }
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    }
};

TEST(ReplayListHeader, FilenameCannotBeDraggedButOthersCanBeDroppedBeforeIt) {
    HeaderFixture f;
    f.Drag(kColFilename, kColType);
    EXPECT_EQ(f.header->visualIndex(kColFilename), 0);
    f.Drag(kColMap, kColFilename);
    EXPECT_EQ(f.header->visualIndex(kColMap), 0);
    EXPECT_EQ(f.header->visualIndex(kColFilename), 1);
}

TEST(ReplayListHeader, OnlyTheFixedColumnsRefuseResizing) {
    HeaderFixture f;
    for (int column = 0; column < kColumnCount; ++column) {
        const bool fixed = column == kColDate || column == kColSize || column == kColType ||
                           column == kColLength;
        EXPECT_EQ(f.header->sectionResizeMode(column) == QHeaderView::Fixed, fixed) << column;
    }
}

TEST(ReplayListHeader, ANarrowColumnSpringsBackToItsSavedWidth) {
    HeaderFixture f;
    f.header->resizeSection(kColMap, 15);
    EXPECT_EQ(f.header->sectionSize(kColMap), 15);
    EXPECT_TRUE(f.savedAsked.empty());
    f.header->resizeSection(kColMap, 14);
    EXPECT_EQ(f.header->sectionSize(kColMap), 77);
    // A saved width below the limit is applied once and then kept.
    f.header->resizeSection(kColComments, 3);
    EXPECT_EQ(f.header->sectionSize(kColComments), 10);
    EXPECT_EQ(f.savedAsked, (std::vector<int>{kColMap, kColComments}));
}

// Date, Size, Type and Length cannot be widened by the user, so their widest texts must fit in
// the list's font; the layout written to the file keeps the widths it was given.
TEST(ReplayListHeader, FixedColumnsFitTheirWidestTextButKeepTheirGivenWidths) {
    HeaderFixture f;
    ColumnLayout layout;
    layout.SetWidth(kColSize, 70);  // wider than designed: kept while it fits
    f.header->ApplyLayout(layout);
    const struct {
        int column;
        const char* widest;
    } texts[] = {{kColDate, "28/08/08"}, {kColSize, "8888K"}, {kColType, "4x4"},
                 {kColLength, "8:48:48"}};
    for (int pixels : {6, 11, 24}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        f.view.setFont(font);  // the header follows the list's font
        QCoreApplication::processEvents();
        const QFontMetrics metrics(font);
        for (const auto& t : texts) {
            const int width = f.header->sectionSize(t.column);
            // The text starts 6 pixels in and must end before the grid line.
            EXPECT_GE(width, 6 + metrics.horizontalAdvance(QLatin1String(t.widest)) + 1)
                << t.column << " at " << pixels;
            EXPECT_GE(width, layout.Width(t.column)) << t.column << " at " << pixels;
            if (pixels == 6) {
                EXPECT_EQ(width, layout.Width(t.column)) << t.column;
            }
        }
        EXPECT_EQ(f.header->CurrentLayout(), layout) << pixels;
    }
    EXPECT_GT(f.header->sectionSize(kColDate), kDesignedWidths[kColDate]);
}

TEST(ReplayListHeader, LayoutRoundTripsWithoutSpringBack) {
    HeaderFixture f;
    ColumnLayout layout;
    layout.MoveTo(kColSize, 1);
    layout.MoveTo(kColRating, 0);
    layout.SetWidth(kColMap, 5);  // a narrow saved width is loaded as it is
    layout.SetWidth(kColFilename, 300);
    f.header->ApplyLayout(layout);
    EXPECT_EQ(f.header->CurrentLayout(), layout);
    EXPECT_TRUE(f.savedAsked.empty());
}

}  // namespace
}  // namespace tallowin
