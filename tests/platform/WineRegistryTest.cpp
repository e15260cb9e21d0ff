/*
 * Tests reading Wine's text registry and finding the install through a prefix. ReadRegistryString
 * is checked against one sample file that covers escapes, value types, key name case and
 * look-alike keys. FixturePrefix then writes a system.reg, folders and dosdevices links for each
 * case, so WineInstallLocator runs end to end, from the registry's Windows path to a canonical
 * host path. InstallLocator::FromEnvironment is checked for its choice between WINEPREFIX and
 * HOME/.wine.
 */
#include "platform/WineRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;

namespace fs = std::filesystem;

// Every awkward value sits under one key. A sibling key whose name starts with the same text and a
// deeper key with an escaped bracket in its name test key matching in the same file.
const char kRegistry[] = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win32

[Software\\Blizzard Entertainment\\Starcraft] 1700000000
#time=1d9a0b2c3d4e5f6
"InstallPath"="C:\\Games\\Starcraft"
"Escapes"="a\\b\"c\nd\re\tf\x41\x00e9\101\q\x"
"Pair"="\xd83d\xde00"
"Lone"="\xd83dz"
"Cut"="C:\\Games\0junk"
"Expand"=str(2):"%ProgramFiles%\\Starcraft"
"Multi"=str(7):"a\0b\0"
"Number"=dword:00000010
@="default"
"Spaced" = "ok"
"Unterminated"="abc

[Software\\Blizzard Entertainment\\Starcraft II] 1700000000
"Other"="not this"

[software\\BLIZZARD entertainment\\starcraft\\Sub\]key] 1700000000
"Deep"="yes"
)";

// Backslashes here are single, as a caller names a key, while the sample file holds them doubled.
constexpr std::string_view kKey = "Software\\Blizzard Entertainment\\Starcraft";

TEST(ReadRegistryString, UndoesEscapesAndComparesNamesWithoutCase) {
    struct Case {
        std::string_view key;
        const char* value;
        std::optional<std::string> expected;
    } cases[] = {
        {kKey, "InstallPath", "C:\\Games\\Starcraft"},
        {"SOFTWARE\\blizzard entertainment\\STARCRAFT", "installpath", "C:\\Games\\Starcraft"},
        {kKey, "Escapes",
         "a\\b\"c\nd\re\tfA\xC3\xA9"
         "Aqx"},
        {kKey, "Pair", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {kKey, "Lone", "\xEF\xBF\xBDz"},
        {kKey, "Cut", "C:\\Games"},  // a string ends at its first NUL
        {kKey, "Expand", "%ProgramFiles%\\Starcraft"},
        {kKey, "", "default"},
        {kKey, "Spaced", "ok"},
        {kKey, "Multi", std::nullopt},
        {kKey, "Number", std::nullopt},
        {kKey, "Unterminated", std::nullopt},
        {kKey, "Other", std::nullopt},  // a value of another key whose name begins the same
        {kKey, "Missing", std::nullopt},
        {"Software\\Blizzard Entertainment\\Starcraft\\Sub]key", "DEEP", "yes"},
        {"Software\\Blizzard Entertainment", "InstallPath", std::nullopt},
    };
    // Only plain and str(2) strings give a result: the str(2) value comes back with %ProgramFiles%
    // unexpanded, and str(7), dword and the unterminated string give nullopt. The value name is
    // printed because most cases share one key.
    for (const auto& c : cases)
        EXPECT_EQ(ReadRegistryString(kRegistry, c.key, c.value), c.expected) << c.value;

    // Rebuilding the sample with CRLF line ends checks that the carriage return does not end up in
    // the value.
    std::string crlf;
    for (const char ch : std::string_view(kRegistry)) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    EXPECT_EQ(ReadRegistryString(crlf, kKey, "InstallPath"), "C:\\Games\\Starcraft");
}

// A Wine prefix laid out by the test: system.reg, folders, and dosdevices links.
class FixturePrefix final {
public:
    // Writes the header with the given arch and one key per pair holding only InstallPath. Key and
    // value are written unescaped, so callers pass backslashes already doubled as the file stores
    // them.
    void Registry(const std::string& arch,
                  const std::vector<std::pair<std::string, std::string>>& installPathByKey) {
        std::ofstream reg(Root() / "system.reg", std::ios::binary);
        reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" << arch
            << "\n\n";
        for (const auto& [key, value] : installPathByKey)
            reg << '[' << key << "] 1700000000\n\"InstallPath\"=\"" << value << "\"\n\n";
    }
    void Folder(const std::string& relative) { fs::create_directories(Root() / relative); }
    // The links are relative ("../drive_c"), so they resolve inside the prefix wherever the
    // temporary folder lies.
    void Drive(const std::string& name, const std::string& target) {
        fs::create_directories(Root() / "dosdevices");
        fs::create_directory_symlink(target, Root() / "dosdevices" / name);
    }
    fs::path Root() const { return temp_.path(); }
    // The locator's Path is compared against this canonical form with a trailing slash, while
    // Root() stays as given to the locator.
    std::string Real(const std::string& relative) const {
        return (fs::canonical(Root()) / relative).string() + '/';
    }

private:
    TempFolder temp_;
};

// Doubled backslashes because FixturePrefix writes these names into system.reg as they stand.
constexpr const char* kPlainKey = "Software\\\\Blizzard Entertainment\\\\Starcraft";
constexpr const char* kWowKey = "Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\Starcraft";

// Path parts that exist are matched to the disk regardless of case ("games" finds "Games"), and
// parts that do not exist are kept as written. ".." never climbs above the drive root. A win64
// prefix tries the Wow6432Node key first and a win32 prefix the plain key first, and an empty
// value falls through to the other key.
TEST(WineInstallLocator, FindsTheFolderThroughTheDriveLinks) {
    struct Case {
        const char* name;
        const char* arch;
        std::vector<std::pair<std::string, std::string>> keys;  // as written in system.reg
        const char* folder;                                     // created below the prefix
        const char* expected;                                   // below the prefix; "" for no path
    } cases[] = {
        {"exact case",
         "win32",
         {{kPlainKey, "C:\\\\Games\\\\StarCraft"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"case differs on disk",
         "win32",
         {{kPlainKey, "c:\\\\PROGRAM FILES\\\\starcraft"}},
         "drive_c/Program Files/StarCraft",
         "drive_c/Program Files/StarCraft"},
        {"rest kept as written",
         "win32",
         {{kPlainKey, "C:\\\\games\\\\Missing\\\\Sub"}},
         "drive_c/Games",
         "drive_c/Games/Missing/Sub"},
        {"trailing backslash",
         "win32",
         {{kPlainKey, "C:\\\\Games\\\\StarCraft\\\\"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"forward slashes and dots",
         "win32",
         {{kPlainKey, "C:/../..\\\\Games/./x/../StarCraft"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"escaped name",
         "win32",
         {{kPlainKey, "C:\\\\Jeux\\\\Star\\x00e9"}},
         "drive_c/Jeux/Star\xC3\xA9",
         "drive_c/Jeux/Star\xC3\xA9"},
        {"Wow6432Node only",
         "win64",
         {{kWowKey, "C:\\\\Games\\\\StarCraft"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"64-bit prefix: the 32-bit view first",
         "win64",
         {{kPlainKey, "C:\\\\Native"}, {kWowKey, "C:\\\\Games\\\\StarCraft"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"32-bit prefix: the plain key first",
         "win32",
         {{kPlainKey, "C:\\\\Games\\\\StarCraft"}, {kWowKey, "C:\\\\Other"}},
         "drive_c/Games/StarCraft",
         "drive_c/Games/StarCraft"},
        {"empty value, other key",
         "win32",
         {{kPlainKey, ""}, {kWowKey, "C:\\\\SC"}},
         "drive_c/SC",
         "drive_c/SC"},
        {"upper-case drive link", "win32", {{kPlainKey, "d:\\\\SC"}}, "drive_d/SC", "drive_d/SC"},
        {"drive without a link", "win32", {{kPlainKey, "E:\\\\SC"}}, "drive_c/SC", ""},
        {"no drive", "win32", {{kPlainKey, "\\\\\\\\server\\\\share\\\\SC"}}, "drive_c/SC", ""},
        {"empty value", "win32", {{kPlainKey, ""}}, "drive_c/SC", ""},
        {"missing key",
         "win32",
         {{"Software\\\\Blizzard Entertainment\\\\Diablo", "C:\\\\SC"}},
         "drive_c/SC",
         ""},
    };
    // Each case gets a fresh prefix with a lower-case "c:" link and an upper-case "D:" link, so
    // drive letters resolve in either case. "E:" has no link and gives no path.
    for (const auto& c : cases) {
        FixturePrefix prefix;
        prefix.Registry(c.arch, c.keys);
        prefix.Folder(c.folder);
        prefix.Folder("drive_c");
        prefix.Drive("c:", "../drive_c");
        prefix.Folder("drive_d");
        prefix.Drive("D:", "../drive_d");
        const StarCraftInstall found = WineInstallLocator(prefix.Root().string()).Locate();
        EXPECT_EQ(found.Path, *c.expected ? prefix.Real(c.expected) : "") << c.name;
        // WinePrefix names the prefix with a trailing slash even when Path stays empty.
        EXPECT_EQ(found.WinePrefix, prefix.Root().string() + '/') << c.name;
    }
}

TEST(WineInstallLocator, WithoutAPrefixFindsNothing) {
    TempFolder empty;
    for (const std::string& prefix :
         {std::string(), (empty.path() / "none").string(), empty.path().string()}) {
        // An empty string, a missing folder and a folder without system.reg all leave both fields
        // empty.
        const StarCraftInstall found = WineInstallLocator(prefix).Locate();
        EXPECT_EQ(found.Path, "") << prefix;
        EXPECT_EQ(found.WinePrefix, "") << prefix;
    }
}

TEST(InstallLocatorFromEnvironment, UsesWinePrefixElseTheHomeFolder) {
    FixturePrefix prefix;
    prefix.Registry("win32", {{kPlainKey, "C:\\\\SC"}});
    prefix.Folder("drive_c/SC");
    prefix.Drive("c:", "../drive_c");
    {
        // The scoped variable lasts only to the closing brace, so the rest of the test runs with
        // WINEPREFIX given nullptr and falls back to HOME.
        ScopedEnv wine("WINEPREFIX", prefix.Root().c_str());
        EXPECT_EQ(InstallLocator::FromEnvironment()->Locate().Path, prefix.Real("drive_c/SC"));
    }
    TempFolder home;
    // HOME/.wine is a link to the prefix. Path comes back canonical, but WinePrefix keeps the
    // .wine path as it was reached.
    fs::create_directory_symlink(prefix.Root(), home.path() / ".wine");
    ScopedEnv noWine("WINEPREFIX", nullptr);
    ScopedEnv homeEnv("HOME", home.path().c_str());
    const StarCraftInstall found = InstallLocator::FromEnvironment()->Locate();
    EXPECT_EQ(found.Path, prefix.Real("drive_c/SC"));
    EXPECT_EQ(found.WinePrefix, (home.path() / ".wine").string() + '/');
}

// The install's replay folder and each Wine user's Documents or My Documents StarCraft replay
// folder are found without regard to case. Users without such a folder, like Public here, are
// skipped.
TEST(ExistingReplayFolders, OffersTheReplayFoldersOfTheInstallAndOfEachWineUser) {
    TempFolder t;
    const std::string sc = t.Folder("prefix/drive_c/StarCraft") + "/";
    const std::string prefix = t.path().string() + "/prefix/";
    // With the install folder but no replay folders, the list is empty rather than holding paths
    // that do not exist.
    EXPECT_TRUE(platform::ExistingReplayFolders(sc, prefix).empty());

    t.Folder("prefix/drive_c/StarCraft/maps/replays");
    t.Folder("prefix/drive_c/users/me/Documents/StarCraft/Maps/Replays");
    t.Folder("prefix/drive_c/users/old/My Documents/Starcraft/MAPS/Replays");
    t.Folder("prefix/drive_c/users/Public/Documents");  // no StarCraft there
    EXPECT_EQ(platform::ExistingReplayFolders(sc, prefix),
              (std::vector<std::string>{
                  t / "prefix/drive_c/StarCraft/maps/replays",
                  t / "prefix/drive_c/users/me/Documents/StarCraft/Maps/Replays",
                  t / "prefix/drive_c/users/old/My Documents/Starcraft/MAPS/Replays"}));
    // Empty install and prefix paths give an empty list.
    EXPECT_EQ(platform::ExistingReplayFolders("", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace tallowin::platform
