/*
 * Checks the two-way mapping between a replay's full path and the name stored for it in an entry
 * file, relative to that file's folder, under Windows and Posix rules. RelativeEntryFileName
 * writes relative names with backslashes in either style and keeps paths it cannot reach
 * relatively as given. FullEntryFileName resolves a stored name against the entry file's folder
 * and reads either slash. EntryFileNamer serves many names from one entry file, and the last tests
 * chain both directions across systems and very deep paths.
 */
#include "catalogue/EntryFilePaths.h"

#include <gtest/gtest.h>

#include <string>

namespace tallowin {
namespace {

constexpr auto W = PathStyle::Windows;
constexpr auto P = PathStyle::Posix;

// One row: the path style, the entry file whose folder is the base, the path to convert and the
// text expected back.
struct PathCase {
    PathStyle style;
    const char* entryFile;
    const char* path;
    const char* expected;
};

std::string Describe(const PathCase& c) {
    return std::string(c.style == W ? "windows " : "posix ") + c.entryFile + " + " + c.path;
}

TEST(RelativeEntryFileName, Cases) {
    const PathCase cases[] = {
        {W, R"(D:\Share\list.rif)", R"(D:\Share\game.rep)", R"(game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(D:\Share\Reps\game.rep)", R"(Reps\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(D:\Games\game.rep)", R"(..\Games\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(E:\game.rep)", R"(E:\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(d:\SHARE\Reps\game.rep)", R"(Reps\game.rep)"},
        {W, R"(D:\a\b\c\list.rif)", R"(D:\game.rep)", R"(..\..\..\game.rep)"},
        {W, R"(D:\list.rif)", R"(D:\a\b\game.rep)", R"(a\b\game.rep)"},
        {W, R"(\\Srv\Share\x\list.rif)", R"(\\srv\SHARE\y\g.rep)", R"(..\y\g.rep)"},
        {W, R"(\\srv\share\x\list.rif)", R"(\\srv\other\x\g.rep)", R"(\\srv\other\x\g.rep)"},
        {W, R"(\\srv\share\x\list.rif)", R"(D:\x\g.rep)", R"(D:\x\g.rep)"},
        {W, R"(D:\Share\list.rif)", "/home/u/game.rep", "/home/u/game.rep"},
        {W, R"(D:\Share\list.rif)", "D:/Share/Reps/game.rep", R"(Reps\game.rep)"},
        {P, "/home/u/share/list.rif", "/home/u/share/game.rep", R"(game.rep)"},
        {P, "/home/u/share/list.rif", "/home/u/share/Reps/game.rep", R"(Reps\game.rep)"},
        {P, "/home/u/share/list.rif", "/home/u/games/game.rep", R"(..\games\game.rep)"},
        {P, "/home/u/share/list.rif", "/mnt/usb/game.rep", R"(..\..\..\mnt\usb\game.rep)"},
        {P, "/home/u/share/list.rif", "/home/u/Share/game.rep", R"(..\Share\game.rep)"},
        {P, "/list.rif", "/game.rep", "game.rep"},
        {P, "/home/u/share/list.rif", R"(D:\R\game.rep)", R"(D:\R\game.rep)"},
        {P, "/home/u/share/list.rif", "relative/game.rep", "relative/game.rep"},
        {P, "/home/u/share/list.rif", R"(/home/u/share/we\ird.rep)", R"(/home/u/share/we\ird.rep)"},
        {P, "/home/u/share/list.rif", "/home/u/share/a:b.rep", R"(.\a:b.rep)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelativeEntryFileName(c.entryFile, c.path, c.style), c.expected) << Describe(c);
    }
}

// Stored names resolve against the entry file's folder: . and .. are folded, climbs past the root
// stop at the drive, share or /, a leading backslash starts from that root, absolute names of
// either system are kept, and an empty name stays empty.
TEST(FullEntryFileName, Cases) {
    const PathCase cases[] = {
        {W, R"(E:\Copy\list.rif)", R"(Reps\game.rep)", R"(E:\Copy\Reps\game.rep)"},
        {W, R"(E:\Copy\list.rif)", "Reps/game.rep", R"(E:\Copy\Reps\game.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(..\Games\game.rep)", R"(E:\Games\game.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(..\..\..\game.rep)", R"(E:\game.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(.\x\..\.\g.rep)", R"(E:\Copy\g.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(\Games\g.rep)", R"(E:\Games\g.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(D:\game.rep)", R"(D:\game.rep)"},
        {W, R"(E:\Copy\list.rif)", R"(\\srv\share\g.rep)", R"(\\srv\share\g.rep)"},
        {W, R"(E:\Copy\list.rif)", "/home/u/g.rep", "/home/u/g.rep"},
        {W, R"(E:\Copy\list.rif)", "", ""},
        {W, R"(\\srv\share\dir\list.rif)", R"(..\..\g.rep)", R"(\\srv\share\g.rep)"},
        {W, R"(\\srv\share\dir\list.rif)", R"(\g.rep)", R"(\\srv\share\g.rep)"},
        {P, "/home/u/copy/list.rif", R"(Reps\game.rep)", "/home/u/copy/Reps/game.rep"},
        {P, "/home/u/copy/list.rif", R"(..\games\game.rep)", "/home/u/games/game.rep"},
        {P, "/home/u/copy/list.rif", R"(..\..\..\..\..\g.rep)", "/g.rep"},
        {P, "/home/u/copy/list.rif", "/mnt/g.rep", "/mnt/g.rep"},
        {P, "/home/u/copy/list.rif", R"(D:\R\g.rep)", R"(D:\R\g.rep)"},
        {P, "/home/u/copy/list.rif", R"(\\srv\share\g.rep)", R"(\\srv\share\g.rep)"},
        {P, "/home/u/copy/list.rif", R"(\Games\g.rep)", "/Games/g.rep"},
        {P, "/home/u/copy/list.rif", R"(.\a:b.rep)", "/home/u/copy/a:b.rep"},
        {P, "/list.rif", "g.rep", "/g.rep"},
        {P, "/home/u/copy/list.rif", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FullEntryFileName(c.entryFile, c.path, c.style), c.expected) << Describe(c);
    }
}

// Export and import keep one namer for a whole file; its scratch space must not leak from one
// name into the next, and appending must leave what the text already holds.
TEST(EntryFileNamer, ServesManyNamesInARowAsSingleCallsDo) {
    // The output string starts with unrelated text, so AssignFull must replace it whole, and the
    // empty or shorter names that follow longer ones must show no leftover tail.
    EntryFileNamer posix("/home/u/copy/list.rif", P);
    std::string full = "left over from before";
    for (const char* stored : {R"(..\games\game.rep)", "", R"(\Games\g.rep)", R"(Reps\game.rep)",
                               "/mnt/g.rep", R"(..\..\..\..\..\g.rep)", R"(.\a:b.rep)"}) {
        posix.AssignFull(full, stored);
        EXPECT_EQ(full, FullEntryFileName("/home/u/copy/list.rif", stored, P)) << stored;
    }
    // The same string is reused with a UNC entry file, where .. and a leading backslash stop at
    // the share root.
    EntryFileNamer windows(R"(\\srv\share\dir\list.rif)", W);
    for (const char* stored : {R"(..\..\g.rep)", R"(x\y.rep)", R"(\g.rep)"}) {
        windows.AssignFull(full, stored);
        EXPECT_EQ(full, FullEntryFileName(R"(\\srv\share\dir\list.rif)", stored, W)) << stored;
    }

    // AppendRelative instead adds to the end, keeping "FileName=" and the ";" written between the
    // calls.
    std::string text = "FileName=";
    posix.AppendRelative(text, "/home/u/copy/a:b.rep");
    text += ';';
    posix.AppendRelative(text, "/home/u/games/game.rep");
    EXPECT_EQ(text, R"(FileName=.\a:b.rep;..\games\game.rep)");
}

// A name stored from a Windows list resolves on both systems after the list and its replays are
// copied elsewhere, and one stored from a Posix list resolves on Windows, since relative names are
// written with backslashes that both styles read.
TEST(EntryFilePaths, FileCopiedWithItsReplaysFindsThemOnEitherSystem) {
    const std::string stored =
        RelativeEntryFileName(R"(D:\Share\list.rif)", R"(D:\Share\Reps\game.rep)", W);
    EXPECT_EQ(FullEntryFileName(R"(E:\Copy\list.rif)", stored, W), R"(E:\Copy\Reps\game.rep)");
    EXPECT_EQ(FullEntryFileName("/home/u/copy/list.rif", stored, P), "/home/u/copy/Reps/game.rep");
    const std::string fromLinux =
        RelativeEntryFileName("/srv/share/list.rif", "/srv/games/game.rep", P);
    EXPECT_EQ(FullEntryFileName(R"(E:\share\list.rif)", fromLinux, W), R"(E:\games\game.rep)");
}

TEST(EntryFilePaths, VeryLongPathsRoundTrip) {
    std::string deep = "/base";
    for (int i = 0; i < 3000; ++i) deep += "/folder" + std::to_string(i);
    const std::string entryFile = deep + "/a/list.rif";
    const std::string replay = deep + "/b/" + std::string(20000, 'r') + ".rep";
    const std::string stored = RelativeEntryFileName(entryFile, replay, P);
    EXPECT_EQ(stored, R"(..\b\)" + std::string(20000, 'r') + ".rep");
    EXPECT_EQ(FullEntryFileName(entryFile, stored, P), replay);

    std::string climb;
    for (int i = 0; i < 5000; ++i) climb += R"(..\)";
    EXPECT_EQ(FullEntryFileName(entryFile, climb + "g.rep", P), "/g.rep");
    EXPECT_EQ(FullEntryFileName(R"(C:\x\list.rif)", climb + "g.rep", W), R"(C:\g.rep)");
}

}  // namespace
}  // namespace tallowin
