/*
 * Checks how Windows file names in catalogue entries are mapped into a Wine prefix:
 * EntryPathResolver against a FakePrefix built on disk, and ReadFileInfo finding the prefix
 * through WINEPREFIX. The resolver follows the dosdevices drive links, matches each part of the
 * name without regard to case, and returns names it cannot map as written. ReadFileInfo fills size
 * and date from the resolved file but keeps the entry's Windows name.
 */
#include "platform/EntryPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/FileInfo.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;

namespace fs = std::filesystem;

// A Wine prefix with drive C: (linked as "c:") and D: (linked as "D:"), and a few replays.
class FakePrefix {
public:
    // Twin.rep and twin.rep both exist to test which spelling wins, Folder.rep is a directory so
    // that a name matching it is not taken for a replay, and the two drive links differ in case,
    // c: and D:.
    FakePrefix() {
        Write("drive_c/Program Files/Starcraft/Maps/Replays/LastReplay.rep", "twelve bytes");
        Write("drive_c/Program Files/Starcraft/Maps/Replays/Twin.rep", "upper");
        Write("drive_c/Program Files/Starcraft/Maps/Replays/twin.rep", "lower");
        Write("drive_d/Games/x.rep", "x");
        fs::create_directories(Root() / "drive_c/Program Files/Starcraft/Maps/Replays/Folder.rep");
        fs::create_directories(Root() / "dosdevices");
        fs::create_directory_symlink("../drive_c", Root() / "dosdevices" / "c:");
        fs::create_directory_symlink("../drive_d", Root() / "dosdevices" / "D:");
    }
    fs::path Root() const { return temp_.path(); }
    std::string Real(const std::string& relative) const {
        // Canonical because the temporary folder's path may pass through symlinks, while the
        // expected results are the real paths.
        return (fs::canonical(Root()) / relative).string();
    }

private:
    void Write(const std::string& relative, const std::string& text) {
        test::WriteFile(Root() / relative, text);
    }
    TempFolder temp_;
};

constexpr const char* kReplays = "drive_c/Program Files/Starcraft/Maps/Replays/";

TEST(EntryPathResolver, FollowsWindowsNamesThroughTheDriveLinksWithoutCase) {
    FakePrefix prefix;
    const std::string replays = prefix.Real(kReplays);
    // Among spellings that differ only in case, the first in byte order is picked unless one
    // matches exactly; where a part is missing, the rest of the name is appended as written.
    const struct {
        const char* name;
        std::string written;
        std::string expected;
    } cases[] = {
        {"exact case", R"(C:\Program Files\Starcraft\Maps\Replays\LastReplay.rep)",
         replays + "LastReplay.rep"},
        {"case differs everywhere", R"(c:\PROGRAM FILES\starcraft\maps\REPLAYS\lastreplay.REP)",
         replays + "LastReplay.rep"},
        {"slashes, dots, the drive as upper-case link", "d:/Games/../Games/./X.rep",
         prefix.Real("drive_d/Games/x.rep")},
        {"two spellings on disk: the first in byte order",
         R"(C:\Program Files\Starcraft\Maps\Replays\TWIN.rep)", replays + "Twin.rep"},
        {"the exact spelling before the first",
         R"(C:\Program Files\Starcraft\Maps\Replays\twin.rep)", replays + "twin.rep"},
        {"missing file: the rest as written", R"(C:\program files\Gone\a.rep)",
         prefix.Real("drive_c/Program Files/Gone/a.rep")},
        {"drive without a link", R"(E:\x.rep)", R"(E:\x.rep)"},
        {"no drive", R"(\\server\share\x.rep)", R"(\\server\share\x.rep)"},
        {"a local path", "/tmp/none/x.rep", "/tmp/none/x.rep"},
        {"relative", "x.rep", "x.rep"},
    };
    EntryPathResolver resolver(prefix.Root().string());
    for (const auto& c : cases) {
        EXPECT_EQ(resolver.Local(c.written), c.expected) << c.name;
        // A resolver of its own gives the same: the listings it keeps change nothing.
        EXPECT_EQ(EntryPathResolver(prefix.Root().string()).Local(c.written), c.expected) << c.name;
    }
    // With an empty prefix nothing is mapped.
    EXPECT_EQ(EntryPathResolver("").Local(R"(C:\Program Files\x.rep)"),
              R"(C:\Program Files\x.rep)");
}

TEST(EntryPathResolver, ANameThatExistsAsWrittenIsKept) {
    FakePrefix prefix;
    TempFolder work;
    const fs::path cwd = fs::current_path();
    // The file is created relative to a scratch working folder, and the old folder is restored
    // before checking, so a failure cannot leave later tests in the wrong folder.
    fs::current_path(work.path());
    std::ofstream("C:x.rep") << "here";  // a relative name that looks like a drive path
    const std::string local = EntryPathResolver(prefix.Root().string()).Local("C:x.rep");
    fs::current_path(cwd);
    EXPECT_EQ(local, "C:x.rep");
}

TEST(ReadFileInfo, ReadsAWindowsNameThroughWinePrefixAndKeepsTheName) {
    FakePrefix prefix;
    ScopedEnv wine("WINEPREFIX", prefix.Root().c_str());
    TReplayEntry entry;
    entry.FileName = R"(C:\PROGRAM FILES\Starcraft\Maps\Replays\LastReplay.rep)";
    ReadFileInfo(entry);
    // LastReplay.rep holds the twelve bytes of "twelve bytes", so a FileSize of 12 shows the
    // resolved file was read.
    EXPECT_EQ(entry.FileSize, 12);
    EXPECT_GT(entry.FileDate, 0);
    EXPECT_EQ(entry.FileName, R"(C:\PROGRAM FILES\Starcraft\Maps\Replays\LastReplay.rep)");

    // A missing file and a directory both throw and leave FileSize at 0.
    for (const char* name : {R"(C:\Program Files\Starcraft\Maps\Replays\Gone.rep)",
                             R"(C:\Program Files\Starcraft\Maps\Replays\folder.rep)"}) {
        TReplayEntry missing;
        missing.FileName = name;
        EXPECT_THROW(ReadFileInfo(missing), std::runtime_error) << name;
        EXPECT_EQ(missing.FileSize, 0) << name;
    }

    // With WINEPREFIX pointing at a folder that does not exist, the same name no longer resolves
    // and reading throws.
    ScopedEnv noWine("WINEPREFIX", (prefix.Root() / "elsewhere").c_str());
    EXPECT_THROW(ReadFileInfo(entry), std::runtime_error);
}

}  // namespace
}  // namespace tallowin::platform
