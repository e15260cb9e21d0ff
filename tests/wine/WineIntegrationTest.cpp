// The StarCraft integration against the real Wine, in the prefix the test run shares.
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "platform/WineRegistry.h"
#include "support/Files.h"
#include "support/MainWindow.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// The prefix every test shares; SetUp requires its system.reg and exports it as WINEPREFIX, so
// each wine, reg and wineserver run below acts on it.
const std::string kPrefix = TALLOWIN_WINE_PREFIX;
// One bound for both a Wine program to end in RunWine and a condition to hold in WaitFor.
constexpr std::chrono::seconds kWineTimeout{90};
// Blanks, non-ASCII letters and what a shell would run: the path must reach Wine unchanged.
constexpr const char* kInstallName = "Star Craft \xC3\xA9 \xEC\x8A\xA4\xED\x83\x80 $(touch pwned)";
// The key without Wow6432Node; the first test shows it is read only when the Wow6432Node value is
// absent.
constexpr const char* kStarcraftKey = "Software\\Blizzard Entertainment\\Starcraft";
constexpr const char* kWowKey = "Software\\Wow6432Node\\Blizzard Entertainment\\Starcraft";

// Runs a Wine program to its end; its exit code, or -1 when it did not start or end in time.
int RunWine(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Wine's output goes straight to the test's own output, so no pipe is left unread.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    const int timeout = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kWineTimeout).count());
    // waitForFinished is false both on timeout and when the program never started; kill and a
    // second wait end and reap the child before QProcess goes away.
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // A crash counts as -1 like a timeout, so a caller comparing with 0 accepts only a normal exit
    // with code 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// fromStdString decodes UTF-8, so the install name's non-ASCII letters reach Wine's command line
// intact.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Builds a UTF-16 little-endian file: the FF FE byte order mark, then each code unit low byte
// first, so 'A' (0x0041) becomes 41 00; a character beyond 16 bits comes out as two surrogate
// units, each split the same way.
std::string Utf16LeWithBom(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Text(utf8).toStdU16String()) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The prefix's machine registry as the program reads it, once the server has written it out:
// until the server ends, changes live only in its memory.
std::string SavedMachineRegistry() {
    // -w waits for the server to end, which is when system.reg holds what the server kept in
    // memory.
    RunWine("wineserver", {"-w"});
    return ReadFile(fs::path(kPrefix) / "system.reg");
}

// Polls `done` until it holds or Wine's time is up, for programs started without waiting.
template <typename Done>
bool WaitFor(Done done) {
    // done is tested before the deadline, so a condition that already holds returns at once;
    // checks are 200 ms apart plus the time done itself takes.
    const auto until = std::chrono::steady_clock::now() + kWineTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        QThread::msleep(200);
    }
    return true;
}

class RealWine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends the test before its body runs.
        ASSERT_TRUE(fs::exists(fs::path(kPrefix) / "system.reg"))
            << "no Wine prefix at " << kPrefix << " (the wine_prefix test makes it)";
        qputenv("WINEPREFIX", QByteArray::fromStdString(kPrefix));
        // Set in this process's environment, so every QProcess started later inherits both; -all
        // turns off Wine's debug output.
        qputenv("WINEDEBUG", "-all");
        // Each test starts with the install folder present, ready for a copied Starcraft.exe;
        // TearDown removes it.
        fs::create_directories(Install());
    }
    // Nothing of Wine may outlive the test, or the test run would wait for it.
    void TearDown() override {
        // -k ends the server and the Wine programs in the prefix, including a game a test started.
        RunWine("wineserver", {"-k"});
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(Install(), ec);
    }

    static fs::path Install() { return fs::path(kPrefix) / "drive_c" / kInstallName; }
    // The same folder as Wine names it, with no trailing backslash.
    static std::string WindowsInstall() { return std::string("C:\\") + kInstallName; }
    // What scPath must equal as a string: canonical resolves the prefix through any links, and a
    // slash is appended.
    static std::string InstallFolder() {
        return (fs::canonical(fs::path(kPrefix)) / "drive_c" / kInstallName).string() + "/";
    }

    // A main window in a folder of its own that finds StarCraft as the program does and starts
    // it through the system's launcher, with scripted prompts and a quit that only counts.
    void OpenWindow(const std::string& catalogueText = {}) {
        // Written before Open, so the window reads this catalogue as it opens; empty text leaves
        // the folder untouched.
        if (!catalogueText.empty()) WriteFile(window_.CataloguePath(), catalogueText);
        window_.services.locateStarCraft = [] {
            return platform::InstallLocator::FromEnvironment()->Locate();
        };
        // Counts quits instead of ending the test process; the count is never reset within one
        // test.
        window_.services.quit = [this] { ++quits_; };
        window_.Open();
    }

    static void SetInstallPath(const std::string& key, const std::string& windowsPath) {
        // /f overwrites an existing value; a failed ASSERT ends only this helper, and the test is
        // still marked failed.
        ASSERT_EQ(RunWine("wine", {"reg", "add", Text("HKLM\\" + key), "/v", "InstallPath", "/t",
                                   "REG_SZ", "/d", Text(windowsPath), "/f"}),
                  0);
    }

    int quits_ = 0;
    test::MainWindow window_{test::MainWindow::Later{}};
};

TEST_F(RealWine, SCPathComesFromTheKeyWineRegWroteThe32BitViewFirst) {
    // A second folder for the plain key, so the two keys lead to different places and the result
    // shows which one was read.
    const fs::path other = fs::path(kPrefix) / "drive_c" / "Games" / kInstallName;
    fs::create_directories(other);
    // Removes a Wow6432Node value left by another test; the exit code is ignored because the key
    // may not exist.
    RunWine("wine", {"reg", "delete", Text("HKLM\\" + std::string(kWowKey)), "/f"});
    SetInstallPath(kStarcraftKey, "C:\\Games\\" + std::string(kInstallName));
    // No Wine server is left running with unsaved changes when the window looks for StarCraft.
    RunWine("wineserver", {"-k"});
    OpenWindow();
    // C:\Games\... maps to drive_c/Games/..., canonical and with one trailing slash.
    EXPECT_EQ(window_.form->scPath(), (fs::canonical(other)).string() + "/");
    // The prefix as given, with a slash appended, not made canonical.
    EXPECT_EQ(window_.form->winePrefix(), kPrefix + "/");

    // StarCraft is a 32-bit program: in this 64-bit prefix its installer writes below
    // Wow6432Node, and that is what the game itself reads.
    SetInstallPath(kWowKey, WindowsInstall() + "\\");
    RunWine("wineserver", {"-k"});
    OpenWindow();
    // The trailing backslash written into the value still yields a single trailing slash.
    EXPECT_EQ(window_.form->scPath(), InstallFolder());
    // This folder lies outside Install(), so TearDown would not remove it.
    fs::remove_all(fs::path(kPrefix) / "drive_c" / "Games");
}

TEST_F(RealWine, AVersionSwitchHasItsRegistryFileMergedByRegedit) {
    // Only the UTF-16 case carries these non-ASCII letters, checking they survive the file's
    // encoding.
    const std::string utf16Value = "1.16.1 \xC3\xA9 \xEC\x8A\xA4\xED\x83\x80";
    const struct {
        const char* name;
        std::string bytes;  // the registry file
        std::string value;  // what it sets "Version" to
    } cases[] = {
        {"REGEDIT4",
         "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Blizzard Entertainment\\Starcraft]\r\n"
         "\"Version\"=\"1.08b\"\r\n",
         "1.08b"},
        // As Windows' regedit exports: UTF-16 LE with a byte order mark.
        {"UTF-16",
         Utf16LeWithBom(
             "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\"
             "Blizzard Entertainment\\Starcraft]\r\n\"Version\"=\"" +
             utf16Value + "\"\r\n"),
         utf16Value},
    };
    SetInstallPath(kStarcraftKey, WindowsInstall());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path version = window_.folder.path() / (std::string("version ") + c.name);
        fs::create_directories(version);
        // The case's name as content tells which version's file reached the install.
        WriteFile(version / "patch_rt.mpq", c.name);
        const fs::path registry =
            window_.folder.path() / (std::string("version ") + c.name + ".reg");
        WriteFile(registry, c.bytes);
        RunWine("wineserver", {"-k"});
        // One catalogue entry, whose version folder and registry file are joined by '|'.
        OpenWindow("[\xA9Versions\xA9]\r\nV=" + version.string() + "|" + registry.string() +
                   "\r\n");
        ASSERT_EQ(window_.form->scPath(), InstallFolder());

        window_.prompter.answers.push_back(QMessageBox::Yes);
        // The menu's only action is the version just listed.
        window_.form->VersionsMenu->actions().at(0)->trigger();
        EXPECT_EQ(window_.prompter.messages.size(), 1u) << "only the question";
        // The version folder's file is already in the install when the trigger returns.
        EXPECT_EQ(ReadFile(Install() / "patch_rt.mpq"), c.name);

        std::optional<std::string> merged;
        // Wine's regedit merges the file without being waited for, so system.reg is polled; each
        // poll ends the server so its changes are written out.
        EXPECT_TRUE(WaitFor([&] {
            merged = platform::ReadRegistryString(SavedMachineRegistry(), kStarcraftKey, "Version");
            return merged == c.value;
        })) << "last read: "
            << merged.value_or("(none)");
        EXPECT_EQ(quits_, 0);
        window_.prompter.messages.clear();
    }
}

TEST_F(RealWine, RunStarcraftStartsTheGameUnderWineInItsInstallFolder) {
    fs::copy_file(TALLOWIN_STAND_IN_EXE, Install() / "Starcraft.exe");
    SetInstallPath(kStarcraftKey, WindowsInstall());
    RunWine("wineserver", {"-k"});
    OpenWindow();
    // An entry added but not yet saved, to show that starting the game writes the catalogue to
    // Replays.dat.
    window_.form->catalogue().AppendEntry().FileName = "/r/added.rep";
    window_.form->SCBtnClick();
    EXPECT_TRUE(window_.prompter.messages.empty());
    EXPECT_EQ(quits_, 1);
    EXPECT_FALSE(window_.form->isVisible());
    EXPECT_NE(ReadFile(window_.folder.path() / "Replays.dat").find("FileName=/r/added.rep"),
              std::string::npos);

    const fs::path record = Install() / "started.txt";
    // The game runs in a process nobody waits for, so its record is polled.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(record); })) << "the game never started";
    EXPECT_EQ(ReadFile(record), WindowsInstall() + "\n[" + WindowsInstall() + "\\Starcraft.exe]\n");
    // The install name holds $(touch pwned): a shell expanding the path would leave a file named
    // pwned in one of these folders.
    EXPECT_FALSE(fs::exists(Install() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(RealWine, RunStarcraftWithoutAProgramToStartSaysSoAndKeepsRunning) {
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // Starcraft.exe; none: missing
        std::string message;
    } cases[] = {
        {"missing", std::nullopt, "StarCraft cannot be started from [" + InstallFolder() + "]."},
        {"no program", "game",
         "StarCraft cannot be started: [" + InstallFolder() +
             "Starcraft.exe] is not a Windows program that can be read."},
    };
    SetInstallPath(kStarcraftKey, WindowsInstall());
    RunWine("wineserver", {"-k"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Install() / "Starcraft.exe");
        // The second case writes the four bytes "game", a file that is no program.
        if (c.bytes) WriteFile(Install() / "Starcraft.exe", *c.bytes);
        OpenWindow();
        window_.form->SCBtnClick();
        ASSERT_EQ(window_.prompter.messages.size(), 1u);
        EXPECT_EQ(window_.prompter.messages[0].text.toStdString(), c.message);
        EXPECT_EQ(quits_, 0);
        EXPECT_TRUE(window_.form->isVisible());
        // A game that cannot start leaves the catalogue unsaved.
        EXPECT_FALSE(fs::exists(window_.folder.path() / "Replays.dat")) << "not saved";
        window_.prompter.messages.clear();
    }
}

TEST_F(RealWine, WatchReplaySwitchesByRegeditCopiesTheReplayAndStartsTheGameInItsFolder) {
    fs::copy_file(TALLOWIN_STAND_IN_EXE, Install() / "Starcraft.exe");
    SetInstallPath(kStarcraftKey, WindowsInstall());
    const fs::path registry = window_.folder.path() / "ladder.reg";
    WriteFile(registry,
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Blizzard Entertainment\\Starcraft]"
              "\r\n\"Version\"=\"Ladder 1.16.1\"\r\n");
    RunWine("wineserver", {"-k"});
    // Two versions: the first has neither folder nor registry file, the second only the registry
    // file.
    OpenWindow("[\xA9Versions\xA9]\r\nLAN 1.16.10=|\r\nLadder 1.16.1=|" + registry.string() +
               "\r\n");
    ASSERT_EQ(window_.form->scPath(), InstallFolder());
    constexpr char kReplay[] = "a replay \x00\x01\x02 of 1.16.1";
    // sizeof counts the closing NUL, hence -1; passing the length keeps the embedded NUL that a
    // C-string constructor would stop at.
    const std::string bytes(kReplay, sizeof kReplay - 1);
    TReplayEntry& entry = window_.form->catalogue().AppendEntry();
    entry.FileName = WriteFile(window_.folder.path() / "game.rep", bytes);
    // The status below expects Ladder 1.16.1, though "LAN 1.16.10" also contains "1.16.1" as text.
    entry.Platform.Version = "1.16.1";
    // Selects row 0, the entry just added, for Watch to act on.
    window_.form->ReplayList->setCurrentIndex(window_.form->ReplayList->model()->index(0, 0));

    window_.prompter.answers.push_back(QMessageBox::Yes);
    window_.form->WatchBtnClick();
    ASSERT_EQ(window_.prompter.messages.size(), 1u) << "only the switch's question";
    EXPECT_NE(window_.prompter.messages[0].text.indexOf(Text(registry.string())), -1);
    // The replay is copied byte for byte, embedded NUL included.
    EXPECT_EQ(ReadFile(Install() / "Maps" / "Replays" / "!Watch.rep"), bytes);
    EXPECT_EQ(window_.Status(),
              "Switched to version Ladder 1.16.1. Open \"!Watch.rep\" in "
              "StarCraft's replay menu");
    // Unlike Run, watching a replay keeps the program open and visible.
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(window_.form->isVisible());

    const fs::path record = Install() / "started.txt";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(record); })) << "the game never started";
    EXPECT_EQ(ReadFile(record), WindowsInstall() + "\n[" + WindowsInstall() + "\\Starcraft.exe]\n");
    std::optional<std::string> merged;
    // The merge, like the game, is not waited for, so system.reg is polled until Version shows the
    // switch.
    EXPECT_TRUE(WaitFor([&] {
        merged = platform::ReadRegistryString(SavedMachineRegistry(), kStarcraftKey, "Version");
        return merged == "Ladder 1.16.1";
    })) << "last read: "
        << merged.value_or("(none)");
}

}  // namespace
}  // namespace tallowin
