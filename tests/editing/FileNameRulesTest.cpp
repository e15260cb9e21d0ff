/*
 * Table-driven checks of file name rules under Windows and Posix path styles. They cover which
 * paths count as replays by a case-insensitive .rep extension, and how a map name comes from a map
 * file name. They also cover how a list of map names is sorted.
 */
#include "editing/FileNameRules.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

// One-letter aliases keep each row of the case table short.
constexpr auto W = PathStyle::Windows;
constexpr auto P = PathStyle::Posix;

TEST(DropRule, TakesOnlyPathsEndingInARepExtension) {
    const struct {
        PathStyle style;
        const char* path;
        bool replay;
    } cases[] = {
        {W, R"(C:\Drop\x.Rep)", true},
        {W, R"(C:\Drop\y.txt)", false},
        {W, R"(C:\Drop\z.REP)", true},
        {W, R"(C:\Drop\folder.rep)", true},
        {W, R"(C:\Drop.rep\file)", false},
        {W, R"(C:\Drop\a.rep:stream)", false},
        {W, R"(C:\Drop\archive.rep.bak)", false},
        {W, R"(C:\Drop\noext)", false},
        {W, R"(C:\Drop\x.rep.)", false},
        {P, "/drop/x.rEp", true},
        {P, "/drop/.rep", true},
        {P, "/drop.rep/file", false},
        {P, R"(/drop/a.rep\b)", false},
        {P, "/drop/a.repx", false},
    };
    // A replay needs .rep as the very last extension of the last path part, in any letter case. A
    // trailing dot, a further extension, an alternate stream or longer letters such as .repx all
    // fail. Under Posix a backslash belongs to the name, so "a.rep\b" ends in ".rep\b". A name
    // that is only ".rep" still counts.
    for (const auto& c : cases) EXPECT_EQ(IsReplayFileName(c.path, c.style), c.replay) << c.path;
    // Under the Windows style the forward slash is not taken as a separator here, so the extension
    // runs from the last dot to the end.
    EXPECT_EQ(FileExtension("/drop.rep/file", W), ".rep/file");
}

TEST(MapNames, NameIsTheFileNameWithoutItsLastExtension) {
    // Only the last extension is removed, so "(2)Lost.Temple.scx" keeps its inner dot. A file
    // named only ".scm" gives an empty name, and under Posix the backslash stays in the name.
    EXPECT_EQ(MapNameOfFile("/sc/Maps/Lost Temple.scm", P), "Lost Temple");
    EXPECT_EQ(MapNameOfFile(R"(C:\SC\Maps\(2)Lost.Temple.scx)", W), "(2)Lost.Temple");
    EXPECT_EQ(MapNameOfFile("/sc/maps.d/noext", P), "noext");
    EXPECT_EQ(MapNameOfFile("/sc/Maps/.scm", P), "");
    EXPECT_EQ(MapNameOfFile(R"(/sc/Maps/odd\name.scm)", P), R"(odd\name)");
}

TEST(MapNames, SortedWithoutRegardToCaseAndDuplicatesKept) {
    const std::vector<std::string> files = {"/m/b.scm",     "/m/_x.scm",
                                            "/m/A.scm",     "/m/Lost Temple.scm",
                                            "/m/sub/a.scm", "/m/Lost Temple.scx"};
    // Every file yields a name, wherever it sits and whatever its extension, so the .scm and .scx
    // of Lost Temple both appear. "_x" sorts after the letters, as it does when letters are
    // compared in upper case.
    EXPECT_EQ(MapNamesOfFiles(files, P),
              (std::vector<std::string>{"A", "a", "b", "Lost Temple", "Lost Temple", "_x"}));
}

}  // namespace
}  // namespace tallowin
