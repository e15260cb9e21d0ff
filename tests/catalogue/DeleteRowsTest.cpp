/*
 * Checks that Catalogue::DeleteRows removes just the listed positions, in any order, with
 * duplicates or past the end, and that surviving rows keep their RowId. Rows names each row by its
 * number, so Names reads the order back as text.
 */
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace tallowin {
namespace {

struct Rows {
    Catalogue c;
    explicit Rows(int count) {
        for (int i = 0; i < count; ++i) c.AppendEntry().FileName = std::to_string(i);
    }
    std::string Names() const {
        std::string out;
        for (std::size_t i = 0; i < c.size(); ++i) out += c.Entry(i).FileName + " ";
        return out;
    }
};

TEST(DeleteRows, RemovesExactlyTheGivenRowsAndKeepsTheOthersInOrder) {
    const struct {
        std::vector<std::size_t> positions;
        const char* left;
    } cases[] = {
        {{}, "0 1 2 3 4 5 "},       {{0}, "1 2 3 4 5 "},   {{5}, "0 1 2 3 4 "},
        {{1, 2, 3}, "0 4 5 "},      {{4, 0, 2}, "1 3 5 "},  // scattered, in any order
        {{1, 1, 3, 9}, "0 2 4 5 "},                         // duplicates and positions past the end
        {{0, 1, 2, 3, 4, 5}, ""},
    };
    // Each case starts from six fresh rows, so no case sees another's deletions.
    for (const auto& c : cases) {
        Rows rows(6);
        rows.c.DeleteRows(c.positions);
        EXPECT_EQ(rows.Names(), c.left);
    }
}

TEST(DeleteRows, RowsThatStayKeepTheirIdentity) {
    Rows rows(5);
    const RowId second = rows.c.Id(1);
    const RowId removed = rows.c.Id(2);
    const RowId last = rows.c.Id(4);
    // Of rows 0 to 4 only 1 and 4 stay, moving to positions 0 and 1; the id of row 2 then maps to
    // no position.
    rows.c.DeleteRows({0, 2, 3});
    EXPECT_EQ(rows.c.PositionOf(second), 0u);
    EXPECT_EQ(rows.c.PositionOf(last), 1u);
    EXPECT_FALSE(rows.c.PositionOf(removed).has_value());
}

}  // namespace
}  // namespace tallowin
