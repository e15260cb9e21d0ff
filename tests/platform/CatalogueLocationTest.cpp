/*
 * Tests how CatalogueFolder chooses between the executable's folder and the user's folder. It runs
 * first against a FakeProbe that answers from fixed sets of paths, then against PosixFolderProbe
 * on a real temporary folder. The executable's folder wins when Replays.dat is already there or
 * the folder is writable; otherwise the user folder is used. Whichever folder is returned gets a
 * trailing slash.
 */
#include "platform/CatalogueLocation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

using test::TempFolder;

// Answers by exact string match, so paths must be spelled the way CatalogueFolder asks for them,
// trailing slash included.
class FakeProbe final : public FolderProbe {
public:
    FakeProbe(std::set<std::string> files, std::set<std::string> writable)
        : files_(std::move(files)), writable_(std::move(writable)) {}
    bool FileExists(const std::string& path) const override { return files_.count(path) > 0; }
    bool FolderWritable(const std::string& folder) const override {
        return writable_.count(folder) > 0;
    }

private:
    std::set<std::string> files_;
    std::set<std::string> writable_;
};

TEST(CatalogueFolder, BesideTheExecutableWhenPortableElseTheUsersFolder) {
    struct Case {
        const char* name;
        const char* exe;
        const char* user;
        bool fileThere;
        bool writable;
        const char* expected;
    } cases[] = {
        {"file there, folder read-only", "/opt/trm/", "/home/u/.local/share/trm", true, false,
         "/opt/trm/"},
        {"folder writable, no file yet", "/home/u/trm/", "/home/u/.local/share/trm/", false, true,
         "/home/u/trm/"},
        {"installed: neither", "/usr/bin/", "/home/u/.local/share/trm", false, false,
         "/home/u/.local/share/trm/"},
        {"no slash on the executable's folder", "/opt/trm", "/data", true, false, "/opt/trm/"},
        {"executable's folder unknown", "", "/data/", false, true, "/data/"},
        {"no user folder given", "/usr/bin/", "", false, false, "/usr/bin/"},
        {"nothing known", "", "", false, false, ""},
    };
    for (const auto& c : cases) {
        const std::string exe = *c.exe == '\0' ? "" : std::string(c.exe);
        // Adds the slash the way the expected results have it, so the probe's sets match what
        // CatalogueFolder looks up.
        const std::string folder = exe.empty() || exe.back() == '/' ? exe : exe + '/';
        const FakeProbe probe(
            c.fileThere ? std::set<std::string>{folder + "Replays.dat"} : std::set<std::string>{},
            c.writable ? std::set<std::string>{folder, "/data/"} : std::set<std::string>{});
        EXPECT_EQ(CatalogueFolder(c.exe, c.user, probe), c.expected) << c.name;
    }
}

TEST(PosixFolderProbe, AnswersForRealFiles) {
    TempFolder temp;
    const std::string folder = temp.path().string() + '/';
    const PosixFolderProbe probe;
    EXPECT_TRUE(probe.FolderWritable(folder));
    EXPECT_FALSE(probe.FolderWritable(folder + "missing/"));
    EXPECT_FALSE(probe.FileExists(folder + "Replays.dat"));
    std::ofstream(folder + "Replays.dat") << "[0]\r\n";
    EXPECT_TRUE(probe.FileExists(folder + "Replays.dat"));
    // With the file present, the executable's folder is chosen over the other one.
    EXPECT_EQ(CatalogueFolder(folder, "/elsewhere/", probe), folder);
}

}  // namespace
}  // namespace tallowin::platform
