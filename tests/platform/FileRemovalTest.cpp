/*
 * Checks that permanent deletion removes files and refuses folders, reporting each failure as an
 * error code. Also checks that PathExists looks at the path itself rather than at what it leads
 * to.
 */
#include "platform/FileRemoval.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(DeleteFilePermanently, DeletesAFileAndNamesTheReasonWhenItCannot) {
    TempFolder root;
    // Blanks, a semicolon and quotes in the name must reach the file system unchanged.
    const std::string file = root.File("a b;'x'.rep");
    // An empty error code means the file was deleted.
    EXPECT_FALSE(DeleteFilePermanently(file));
    EXPECT_FALSE(PathExists(file));

    const std::string missing = root / "missing.rep";
    EXPECT_EQ(DeleteFilePermanently(missing), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(PathExists(missing));
}

TEST(DeleteFilePermanently, NeverRemovesAFolderEvenAnEmptyOne) {
    TempFolder root;
    const std::string folder = root.Folder("empty.rep");
    // A nonempty code is returned: folders are never deleted, even empty ones.
    EXPECT_TRUE(DeleteFilePermanently(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(PathExists(folder));
}

#ifndef _WIN32  // symbolic links
TEST(PathExists, ADanglingLinkStillStandsAtItsPath) {
    TempFolder root;
    const std::string link = root / "link.rep";
    fs::create_symlink(root / "nowhere.rep", link);
    // The link itself exists even though its target does not.
    EXPECT_TRUE(PathExists(link));
}
#endif

}  // namespace
}  // namespace tallowin::platform
