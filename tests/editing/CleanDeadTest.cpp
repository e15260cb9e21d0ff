#include "editing/CleanDead.h"

#include <gtest/gtest.h>

#include <set>

namespace tallowin {
namespace {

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

TEST(CleanDead, RemovesDeadRowsAndLaterCopiesOfAKeptName) {
    FakeDisk disk{{R"(D:\R\a.rep)", R"(D:\R\e.rep)", R"(d:\r\A.REP)"}};
    const Rows rows{R"(D:\R\a.rep)", R"(D:\R\b.rep)", R"(d:\r\A.REP)", R"(D:\R\e.rep)"};
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe()), (std::vector<std::size_t>{1, 2}));
}

TEST(CleanDead, EveryRowOfAMissingFileGoes) {
    FakeDisk disk;
    const Rows rows{"/r/gone.rep", "/r/gone.rep"};
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe()), (std::vector<std::size_t>{0, 1}));
}

TEST(CleanDead, ADeadRowDoesNotShadowALaterLiveSpellingOfItsName) {
    FakeDisk disk{{"/r/X.REP"}};
    const Rows rows{"/r/x.rep", "/r/X.REP", "/r/x.REP"};
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe()), (std::vector<std::size_t>{0, 2}));
}

TEST(CleanDead, OnlyLettersAToZAreFolded) {
    FakeDisk disk{{"/r/\xE9.rep", "/r/\xC9.rep"}};
    const Rows rows{"/r/\xE9.rep", "/r/\xC9.rep"};
    EXPECT_TRUE(DeadAndDuplicateRows(rows.c, disk.Probe()).empty());
}

TEST(CleanDead, EmptyCatalogueAndDiskAskedAtMostOncePerRow) {
    FakeDisk disk{{"/r/a.rep"}};
    EXPECT_TRUE(DeadAndDuplicateRows(Catalogue{}, disk.Probe()).empty());
    const Rows rows{"/r/a.rep", "/r/A.rep", "/r/a.rep", "/r/b.rep"};
    EXPECT_EQ(DeadAndDuplicateRows(rows.c, disk.Probe()), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_LE(disk.asked, 4);
}

}  // namespace
}  // namespace tallowin
