/*
 * Checks DeadAndDuplicateRows, which finds rows whose file is missing and later rows that repeat a
 * kept row's file name. Names are compared the way Windows or POSIX would compare them. The
 * existence check is injected: FakeDisk answers from a set with exact, case-sensitive matching and
 * counts how often it is asked.
 */
#include "editing/CleanDead.h"

#include <gtest/gtest.h>

#include <set>

namespace tallowin {
namespace {

using Positions = std::vector<std::size_t>;

struct FakeDisk {
    std::set<std::string> files;
    int asked = 0;
    ExistingFileProbe Probe() {
        return [this](const std::string& p) {
            ++asked;
            return files.count(p) > 0;
        };
    }
};

// Rows named by their files, in catalogue order.
struct Rows {
    Catalogue c;
    Rows(std::initializer_list<const char*> names) {
        for (const char* n : names) c.AppendEntry().FileName = n;
    }
};

// In the first case row 1 is missing, and row 2 spells row 0's name in another case, which Windows
// takes as the same file. Under POSIX only the identical third spelling repeats row 0, and
// gone.rep is dead.
TEST(CleanDead, DeadRowsAndLaterCopiesOfAKeptNameAsTheFileSystemComparesNames) {
    const struct {
        const char* title;
        PathStyle style;
        std::set<std::string> files;
        std::initializer_list<const char*> rows;
        Positions dead, duplicates;
    } cases[] = {
        {"Windows folds the case of names",
         PathStyle::Windows,
         {R"(D:\R\a.rep)", R"(D:\R\e.rep)", R"(d:\r\A.REP)"},
         {R"(D:\R\a.rep)", R"(D:\R\b.rep)", R"(d:\r\A.REP)", R"(D:\R\e.rep)"},
         {1},
         {2}},
        {"POSIX: Case.rep and case.rep are two files",
         PathStyle::Posix,
         {"/r/Case.rep", "/r/case.rep"},
         {"/r/Case.rep", "/r/case.rep", "/r/Case.rep", "/r/gone.rep"},
         {3},
         {2}},
        {"every row of a missing file is dead, none a duplicate",
         PathStyle::Windows,
         {},
         {"/r/gone.rep", "/r/gone.rep"},
         {0, 1},
         {}},
        {"a dead row does not shadow a later live spelling of its name",
         PathStyle::Windows,
         {"/r/X.REP"},
         {"/r/x.rep", "/r/X.REP", "/r/x.REP"},
         {0},
         {2}},
        {"only the letters a to z are folded",
         PathStyle::Windows,
         {"/r/\xE9.rep", "/r/\xC9.rep"},
         {"/r/\xE9.rep", "/r/\xC9.rep"},
         {},
         {}},
    };
    // In the fourth case x.rep is not on the case-sensitive fake disk, so row 0 is dead. X.REP is
    // the first kept spelling, and x.REP repeats it.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        FakeDisk disk{k.files};
        const Rows rows(k.rows);
        const CleanDeadRows found = DeadAndDuplicateRows(rows.c, disk.Probe(), k.style);
        EXPECT_EQ(found.Dead, k.dead);
        EXPECT_EQ(found.Duplicates, k.duplicates);
        EXPECT_EQ(found.Empty(), k.dead.empty() && k.duplicates.empty());
    }
}

TEST(CleanDead, AllMergesBothListsInCatalogueOrder) {
    FakeDisk disk{{"/r/a.rep", "/r/c.rep"}};
    const Rows rows{"/r/a.rep", "/r/b.rep", "/r/a.rep", "/r/c.rep", "/r/d.rep", "/r/c.rep"};
    // a and c are live. b and d are dead at 1 and 4, and the second a and c, at 2 and 5, repeat
    // kept names. All lists both kinds together, sorted by position.
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe(), PathStyle::Posix).All(),
              (Positions{1, 2, 4, 5}));
}

TEST(CleanDead, EmptyCatalogueAndDiskAskedAtMostOncePerRow) {
    FakeDisk disk{{"/r/a.rep"}};
    EXPECT_TRUE(DeadAndDuplicateRows(Catalogue{}, disk.Probe()).Empty());
    const Rows rows{"/r/a.rep", "/r/A.rep", "/r/a.rep", "/r/b.rep"};
    // Under Windows row 1 repeats row 0 by folding and row 2 repeats it exactly; row 3 is dead.
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe(), PathStyle::Windows).All(),
              (Positions{1, 2, 3}));
    // Four rows allow at most four probes, so no row is checked twice.
    EXPECT_LE(disk.asked, 4);
}

}  // namespace
}  // namespace tallowin
