/*
 * Tests how the catalogue file stores watch settings (watching on or off, a folder list, keeping
 * every game) and the watch copy's name with its version-format marks. The fixture round-trips
 * settings through SaveList and LoadList on Replays.dat in a fresh folder, while
 * WriteWatchSettings rewrites only these keys in a file already on disk. Keys are written after
 * the other settings and before the first entry section, and only when they differ from the
 * default.
 */
#include "catalogue/WatchSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFile.h"
#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// A std::string copy so the section name can be joined with "[" and "]" into a header line.
const std::string kS = std::string(kSettingsSection);

class WatchSettingsFile : public ::testing::Test {
protected:
    // LoadList also refills the catalogue; the hand-edited test loads into the same catalogue on
    // every pass and still expects one entry, so loading replaces entries rather than appending
    // them.
    CatalogueSettings Load() {
        CatalogueSettings settings;
        LoadList(path, catalogue, settings);
        return settings;
    }
    void Save(const CatalogueSettings& settings) {
        SaveList(path, catalogue, settings, platform::SystemFileWriter());
    }

    TempFolder dir;
    // Declared after dir because members are built in declaration order, and this needs the
    // folder's path.
    std::string path = dir / "Replays.dat";
    Catalogue catalogue;
};

TEST_F(WatchSettingsFile, KeysFollowTheOtherSettingsOnlyWhenTheyDifferFromTheDefault) {
    // An entry gives the file a "[0]" section, so the checks can see that the watch keys end just
    // before it.
    catalogue.AppendEntry() = test::ExampleEntry();
    CatalogueSettings settings;
    settings.ReadReplayFacts = false;
    settings.Watch = {true, {"/home/me/Replays", "/mnt/Other Games/Maps/Replays"}, true};
    Save(settings);
    const std::string text = ReadFile(path);
    // Keys are CRLF lines; ReadReplayFacts=0 appears because false differs from its default, and
    // the folders are numbered from 1 after a WatchFolders=1 flag.
    EXPECT_NE(text.find("EndColor=0\r\nReadReplayFacts=0\r\nWatchFolders=1\r\n"
                        "WatchFolder1=/home/me/Replays\r\n"
                        "WatchFolder2=/mnt/Other Games/Maps/Replays\r\nKeepEveryGame=1\r\n[0]\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Load().Watch, settings.Watch);

    // Folders kept while watching is off: only their keys are written.
    settings.Watch = {false, {"/r"}, false};
    Save(settings);
    EXPECT_NE(ReadFile(path).find("ReadReplayFacts=0\r\nWatchFolder1=/r\r\n[0]"),
              std::string::npos);
    EXPECT_EQ(Load().Watch, settings.Watch);

    // Back to the defaults: not one key naming Watch or Keep may remain.
    settings.Watch = {};
    Save(settings);
    EXPECT_EQ(ReadFile(path).find("Watch"), std::string::npos);
    EXPECT_EQ(ReadFile(path).find("Keep"), std::string::npos);
}

TEST_F(WatchSettingsFile, ReadsWhatAHandEditedSectionHolds) {
    const struct {
        std::string lines;
        WatchSettings expected;
    } cases[] = {
        {"", {}},
        {"watchfolders = 1\r\nWATCHFOLDER1=/a\r\n", {true, {"/a"}, false}},
        {"WatchFolders=0\r\nKeepEveryGame=2\r\n", {false, {}, true}},
        // Numbered out of order; a gap ends the list; the first of a repeated key counts.
        {"WatchFolder2=/b\r\nWatchFolder1=/a\r\nWatchFolder4=/d\r\nWatchFolder1=/x\r\n",
         {false, {"/a", "/b"}, false}},
        // Not folder keys: no number, a leading zero, garbage after the number.
        {"WatchFolder=/n\r\nWatchFolder01=/z\r\nWatchFolder1x=/y\r\n", {}},
        {"WatchFolders=yes\r\n", {}},
    };
    for (const auto& c : cases) {
        // Each case sits between an EndColor key and an entry section, so the checks on EndColor
        // and the entry count show that the watch keys do not disturb the parsing around them.
        WriteFile(path, "[" + kS + "]\r\nEndColor=5\r\n" + c.lines + "[0]\r\nFileName=a\r\n");
        const CatalogueSettings settings = Load();
        EXPECT_EQ(settings.Watch, c.expected) << c.lines;
        EXPECT_EQ(settings.EndColor, 5u);
        EXPECT_EQ(catalogue.size(), 1u);
    }
}

TEST_F(WatchSettingsFile, TheDialogWriteReplacesTheKeysAndLeavesAnUnchangedFileAlone) {
    auto& writer = platform::SystemFileWriter();
    const std::string original = "[" + kS + "]\r\nEndColor=5\r\n[0]\r\nFileName=a\r\n";
    WriteFile(path, original);
    // With default settings on a file that has no watch keys, the file's bytes stay exactly the
    // same.
    WriteWatchSettings(path, {}, writer);
    EXPECT_EQ(ReadFile(path), original);

    WriteWatchSettings(path, {true, {"/a", "/b", "/c"}, false}, writer);
    EXPECT_EQ(Load().Watch, (WatchSettings{true, {"/a", "/b", "/c"}, false}));
    // Fewer folders: no stale third key stays behind to come back at the next load.
    WriteWatchSettings(path, {false, {"/b"}, true}, writer);
    EXPECT_EQ(Load().Watch, (WatchSettings{false, {"/b"}, true}));
    EXPECT_EQ(ReadFile(path).find("/c"), std::string::npos);

    WriteWatchSettings(path, {}, writer);
    // Writing the defaults again removes every watch key and gives back the original text byte for
    // byte.
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(WatchSettingsFile, TheWatchCopyNameAndVersionMarksStandOnlyWhenTheyDifferFromTheDefault) {
    catalogue.AppendEntry() = test::ExampleEntry();
    CatalogueSettings settings;
    Save(settings);
    EXPECT_EQ(ReadFile(path).find("WatchCopy"), std::string::npos);
    EXPECT_EQ(ReadFile(path).find("VersionFormat"), std::string::npos);

    // Each ReplayFormat has its own written form: Before118 as "pre-1.18", From118To120 as "1.18"
    // and From121 as "1.21", under a "VersionFormat:" key followed by the version name.
    settings.WatchReplay = {"Zz watch.rep",
                            {{"Ladder 1.16.1", ReplayFormat::Before118},
                             {"BW", ReplayFormat::From118To120},
                             {"Remastered", ReplayFormat::From121}}};
    Save(settings);
    EXPECT_NE(ReadFile(path).find("EndColor=0\r\nWatchCopyName=Zz watch.rep\r\n"
                                  "VersionFormat:Ladder 1.16.1=pre-1.18\r\n"
                                  "VersionFormat:BW=1.18\r\nVersionFormat:Remastered=1.21\r\n[0]"),
              std::string::npos)
        << ReadFile(path);
    EXPECT_EQ(Load().WatchReplay, settings.WatchReplay);
}

TEST_F(WatchSettingsFile, AHandEditedMarkReadsCaseBlindAndAnUnknownOneAsNone) {
    // Of these marks only the first survives: "PRE-1.18" reads without regard to case, "2.0" names
    // no format, "a" is not kept alongside "A", and an empty version name is dropped.
    WriteFile(path, "[" + kS +
                        "]\r\nversionformat:A=PRE-1.18\r\nVersionFormat:B=2.0\r\n"
                        "VersionFormat:a=1.21\r\nVersionFormat:=1.21\r\nWatchCopyName=\r\n"
                        "[0]\r\nFileName=a\r\n");
    const WatchReplaySettings read = Load().WatchReplay;
    EXPECT_EQ(read.CopyName, "!Watch.rep");  // an empty name is the default
    EXPECT_EQ(read.Marks, (std::vector<VersionFormatMark>{{"A", ReplayFormat::Before118}}));
}

}  // namespace
}  // namespace tallowin
