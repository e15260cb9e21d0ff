/*
 * Checks how replay and map files are gathered from folder trees. Matching uses a wildcard that
 * ignores case. CollectFiles is tested for its order, several patterns, the subfolder switch, its
 * visitor and its handling of links. CollectMapFiles and FindSubfolder are tested on a game
 * folder's MAPS tree. Each walk returns a FolderWalkResult whose Files hold full paths, so the
 * tests turn them relative before comparing.
 */
#include "platform/FolderWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(Wildcard, MatchesLikeAFileSystemMaskWithoutRegardToCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.rep", "*.rep", true},
        {"A.REP", "*.rep", true},
        {"a.rep.txt", "*.rep", false},
        {"rep", "*.rep", false},
        {".rep", "*.rep", true},
        {"x.rep", "?.rep", true},
        {"xy.rep", "?.rep", false},
        {"aXbXc", "a*b*c", true},
        {"ac", "a*c", true},
        {"ab", "a*c", false},
        {"", "*", true},
        {"a", "", false},
        {"Lost.SCX", "*.scx", true},
        {"ma\xC9.rep", "MA\xE9.rep", false},
    };
    // The last pair differs in ASCII case and also in one byte above ASCII, and must not match, so
    // bytes above ASCII are compared as they stand.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

// Paths relative to the temporary folder, for readable expectations.
std::vector<std::string> Relative(const TempFolder& root, const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const auto& f : files)
        out.push_back(fs::path(f).lexically_relative(root.path()).generic_string());
    return out;
}

class FolderWalk : public ::testing::Test {
protected:
    // The tree mixes cases, a hidden file, names that match only in part, and a folder named like
    // a replay, which must be walked but never listed.
    void SetUp() override {
        for (const char* f : {"b.rep", "A.REP", ".hidden.rep", "notes.txt", "c.rep.txt",
                              "Sub/s.rep", "alpha/x.rep", "Beta/y.rep", "Beta/deep/z.rep"}) {
            root_.File(f);
        }
        root_.Folder("Folder.rep");
    }
    TempFolder root_;
};

TEST_F(FolderWalk, FilesSortedBeforeSubfoldersDepthFirst) {
    // A folder's files come first in name order, then each subfolder in turn, ordered without
    // regard to case: alpha comes before Beta although 'B' sorts before 'a' in ASCII.
    const FolderWalkResult r = CollectFiles(root_.path().string(), "*.rep", true);
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(Relative(root_, r.Files),
              (std::vector<std::string>{".hidden.rep", "A.REP", "b.rep", "alpha/x.rep",
                                        "Beta/y.rep", "Beta/deep/z.rep", "Sub/s.rep"}));
}

TEST_F(FolderWalk, WithoutSubfoldersOnlyTheFolderItself) {
    // The doubled trailing separator must not show in the results.
    const FolderWalkResult r = CollectFiles(root_.path().string() + "//", "*.rep", false);
    EXPECT_EQ(r.Files,
              (std::vector<std::string>{root_ / ".hidden.rep", root_ / "A.REP", root_ / "b.rep"}))
        << "one separator after the start folder";
}

TEST_F(FolderWalk, SeveralPatternsWalkTheWholeTreeOncePerPattern) {
    // The empty pattern between the two semicolons is skipped. The tree is walked for *.txt and
    // then for S*, so results come grouped by pattern, and S* matches s.rep despite its case.
    const FolderWalkResult r = CollectFiles(root_.path().string(), "*.txt;;S*", true);
    EXPECT_EQ(Relative(root_, r.Files),
              (std::vector<std::string>{"c.rep.txt", "notes.txt", "Sub/s.rep"}));
}

TEST_F(FolderWalk, VisitorSeesEachFolderBeforeItIsReadAndCanStop) {
    std::vector<std::string> visited;
    // The visitor's argument has the folder as its parent path, so the name taken here is the
    // folder relative to the root.
    const auto name = [&](const std::string& folder) {
        return fs::path(folder).parent_path().lexically_relative(root_.path()).generic_string();
    };
    CollectFiles(root_.path().string(), "*.rep", true, [&](const std::string& f) {
        visited.push_back(name(f));
        return true;
    });
    // Folder.rep is visited although it is never listed as a file.
    EXPECT_EQ(visited,
              (std::vector<std::string>{".", "alpha", "Beta", "Beta/deep", "Folder.rep", "Sub"}));
    const FolderWalkResult stopped =
        CollectFiles(root_.path().string(), "*.rep", true,
                     [&](const std::string& f) { return name(f) != "Beta"; });
    // Returning false at Beta ends the walk: files found before it stay, while Beta's files and
    // all later ones are left out.
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(Relative(root_, stopped.Files),
              (std::vector<std::string>{".hidden.rep", "A.REP", "b.rep", "alpha/x.rep"}));
}

#ifndef _WIN32  // symbolic links and named pipes
TEST_F(FolderWalk, LinkBackToAnAncestorDoesNotLoop) {
    // Sub/loop leads back to the root, an ancestor, and is not entered. Beta/toAlpha leads to a
    // folder that is not an ancestor and is walked, so x.rep shows up under both paths.
    fs::create_directory_symlink(root_.path().string(), root_ / "Sub/loop");
    fs::create_directory_symlink(root_ / "alpha", root_ / "Beta/toAlpha");
    const FolderWalkResult r = CollectFiles(root_.path().string(), "*.rep", true);
    EXPECT_EQ(
        Relative(root_, r.Files),
        (std::vector<std::string>{".hidden.rep", "A.REP", "b.rep", "alpha/x.rep", "Beta/y.rep",
                                  "Beta/deep/z.rep", "Beta/toAlpha/x.rep", "Sub/s.rep"}));
}

TEST_F(FolderWalk, LinksAreFollowedAndOnlyRegularFilesAreListed) {
    fs::create_symlink(root_ / "Beta/y.rep", root_ / "Sub/linked.rep");
    fs::create_symlink(root_ / "gone.rep", root_ / "Sub/dead.rep");
    // A named pipe is not a regular file and must be left out; opening it to read would wait for a
    // writer.
    ASSERT_EQ(::mkfifo((root_ / "Sub/pipe.rep").c_str(), 0600), 0);  // reading it would block
    const FolderWalkResult r = CollectFiles(root_ / "Sub", "*.rep", false);
    // The followed link is listed under its own name; the dead link and the pipe are not listed.
    EXPECT_EQ(Relative(root_, r.Files), (std::vector<std::string>{"Sub/linked.rep", "Sub/s.rep"}));
}

#endif

TEST(FolderWalkMissing, MissingOrEmptyStartGivesNothing) {
    TempFolder root;
    // A missing start folder, an empty start path and a game folder without MAPS all give no files
    // rather than an error.
    EXPECT_TRUE(CollectFiles(root / "nowhere", "*.rep", true).Files.empty());
    EXPECT_TRUE(CollectFiles("", "*.rep", false).Files.empty());
    EXPECT_TRUE(CollectMapFiles(root.path().string()).Files.empty());
    EXPECT_TRUE(CollectMapFiles("").Files.empty());
}

TEST(MapFiles, FoundBelowMapsInAnyCaseScmTreeThenScxTree) {
    TempFolder sc;
    for (const char* f : {"MAPS/x.scm", "MAPS/z.scx", "MAPS/Sub/y.SCX", "MAPS/Sub/w.scm",
                          "MAPS/readme.txt", "top.scm"}) {
        sc.File(f);
    }
    // The MAPS folder is found in any case. Every .scm file in it comes before every .scx file,
    // and each walk lists a folder's files before its subfolders. top.scm lies outside MAPS and is
    // ignored.
    const FolderWalkResult r = CollectMapFiles(sc.path().string() + "/");
    EXPECT_EQ(Relative(sc, r.Files), (std::vector<std::string>{"MAPS/x.scm", "MAPS/Sub/w.scm",
                                                               "MAPS/z.scx", "MAPS/Sub/y.SCX"}));
}

#ifndef _WIN32  // names differing only in case need a case-sensitive file system
TEST(MapFiles, ExactSpellingOfMapsPreferredAndFilesIgnored) {
    TempFolder sc;
    sc.File("maps/lower.scm");
    sc.File("Maps/exact.scm");
    // With both maps and Maps present, the exact spelling wins.
    EXPECT_EQ(FindSubfolder(sc.path().string(), "Maps"), sc / "Maps");
    TempFolder other;
    // A file named Maps is passed over, so the lowercase folder is found.
    other.File("Maps");
    other.File("maps/lower.scm");
    EXPECT_EQ(FindSubfolder(other.path().string(), "Maps"), other / "maps");
}
#endif

}  // namespace
}  // namespace tallowin::platform
