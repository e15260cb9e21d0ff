/*
 * Tests ColumnLayout, which keeps the display order and width of the kColumnCount columns. The
 * default order is the identity. MoveTo puts a column at a position and shifts the columns in
 * between, and SetWidth clamps widths to the range 0 to 10000.
 */
#include "catalogue/ColumnLayout.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

using Order = std::array<int, kColumnCount>;

TEST(ColumnLayout, StartsInDesignedOrderAndWidths) {
    ColumnLayout l;
    EXPECT_EQ(l.Order(), (Order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(l.Width(kColFilename), 143);
    EXPECT_EQ(l.Width(kColComments), 120);
}

TEST(ColumnLayout, MoveToShiftsTheColumnsInBetween) {
    struct Case {
        int column, position;
        Order order;
    } cases[] = {
        {2, 1, {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}},   // Size in front of Date
        {1, 5, {0, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10}},   // to the right
        {10, 0, {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // in front of Filename
        {3, 99, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 3}},  // past the last means the last
        {4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},   // already there
    };
    for (const auto& c : cases) {
        ColumnLayout l;
        // Positions past the end clamp to the last one, kColumnCount - 1, which Position then
        // reports.
        l.MoveTo(c.column, c.position);
        EXPECT_EQ(l.Order(), c.order) << c.column << " to " << c.position;
        EXPECT_EQ(l.Position(c.column), std::min(c.position, kColumnCount - 1));
    }
}

TEST(ColumnLayout, WidthsAreClamped) {
    ColumnLayout l;
    l.SetWidth(kColMap, -5);
    EXPECT_EQ(l.Width(kColMap), 0);
    l.SetWidth(kColMap, 10001);
    EXPECT_EQ(l.Width(kColMap), 10000);
    l.SetWidth(kColMap, 77);
    EXPECT_EQ(l.Width(kColMap), 77);
}

}  // namespace
}  // namespace tallowin
