/*
 * Covers reading and writing the catalogue file, an INI-style text with a settings section, a
 * versions section and one section per entry. The fixture holds a path in a temporary folder
 * together with a Catalogue and CatalogueSettings. Load resets the settings and reads the file
 * into both, and Save writes them back through the system file writer. Most cases write text, load
 * it, and then check entries, settings or the bytes of a save. Others cover the single-key readers
 * and writers used by dialogs, writes that fail and must leave the file and folder untouched, line
 * ends, damaged text, locales and large catalogues.
 */
#include "catalogue/CatalogueFile.h"
#include "support/TestDates.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/IniFile.h"
#include "catalogue/IniSyntax.h"
#include "platform/AtomicFileWriter.h"
#include "platform/LocaleFormat.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#ifndef _WIN32
#include "support/FailingWriter.h"
#endif

namespace tallowin {
namespace {

using test::Date;
using test::ExampleEntry;
using test::Time;

using test::FolderListing;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using namespace std::string_literals;

// The section names as std::string, so expected file texts can be built with `+`.
const std::string kS = std::string(kSettingsSection);
const std::string kV = std::string(kVersionsSection);

// Copies every entry in order, so whole catalogues can be compared as vectors.
std::vector<TReplayEntry> Entries(const Catalogue& c) {
    std::vector<TReplayEntry> out;
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back(c.Entry(i));
    return out;
}

// The layout's display order as a vector of column indices.
std::vector<int> HeaderOrder(const ColumnLayout& layout) {
    return {layout.Order().begin(), layout.Order().end()};
}

class CatalogueFile : public ::testing::Test {
protected:
    // The settings are reset so nothing held from an earlier step survives. The catalogue is left
    // as it is because LoadList replaces its entries itself, and keeps them when the read fails.
    void Load() {
        settings = {};
        LoadList(path, catalogue, settings);
    }
    void Save() { SaveList(path, catalogue, settings, platform::SystemFileWriter()); }
    // Loads `text` and returns the entries.
    std::vector<TReplayEntry> LoadText(const std::string& text) {
        WriteFile(path, text);
        Load();
        return Entries(catalogue);
    }

    // `path` is built from `dir`, so `dir` must stay declared first; members are initialised in
    // declaration order.
    TempFolder dir;
    std::string path = dir / "Replays.dat";
    Catalogue catalogue;
    CatalogueSettings settings;
};

TEST_F(CatalogueFile, SavesTheDocumentedLayoutExactly) {
    // A versions section already in the file is kept as it stands and stays first.
    WriteFile(path, "[" + kV + "]\r\nClassic=D:\\Games\\SC108|D:\\Games\\sc108.reg\r\n");
    catalogue.AppendEntry() = ExampleEntry();
    settings.StartColor = kDefaultStartColor;
    // The widths are set by hand so the expected text below is fixed.
    const int widths[kColumnCount] = {143, 55, 50, 34, 52, 50, 48, 81, 66, 41, 120};
    for (int c = 0; c < kColumnCount; ++c) settings.Columns.SetWidth(c, widths[c]);
    Save();
    // After the kept versions come the settings keys, then entry "0" with its keys in a fixed
    // order. GameType 0 calls for one slot, so only Win1 and Los1 are written.
    EXPECT_EQ(ReadFile(path),
              "[" + kV +
                  "]\r\nClassic=D:\\Games\\SC108|D:\\Games\\sc108.reg\r\n"
                  "[" +
                  kS +
                  "]\r\nCW0=143\r\nCW1=55\r\nCW2=50\r\nCW3=34\r\nCW4=52\r\nCW5=50\r\n"
                  "CW6=48\r\nCW7=81\r\nCW8=66\r\nCW9=41\r\nCW10=120\r\nColumnPos=0123456789\r\n"
                  "StartColor=16758832\r\nEndColor=0\r\n"
                  "[0]\r\nFileName=D:\\Replays\\final.rep\r\nFileDate=05/12/01\r\nFileSize=912\r\n"
                  "GameType=0\r\nLength=0:30:00\r\nMap=The Lost Temple\r\nPlatForm=1.08b\r\n"
                  "Broodwar=1\r\nRating=7\r\nComments=\r\nWin1N=Alpha\r\nWin1R=0\r\n"
                  "Los1N=Beta\r\nLos1R=2\r\n");
    // Loading gives back the example entry unchanged, so the format loses nothing of it.
    Load();
    EXPECT_EQ(Entries(catalogue), std::vector<TReplayEntry>{ExampleEntry()});
}

// The sample catalogue was written by SaveList: loading and saving it changes no byte.
TEST_F(CatalogueFile, ASavedFileComesBackByteForByte) {
    // The source folder is a string literal, joined to the rest at compile time.
    const std::string sample = TALLOWIN_SOURCE_DIR "/resources/sample/Replays.dat";
    const std::string bytes = ReadFile(sample);
    ASSERT_FALSE(bytes.empty());
    WriteFile(path, bytes);
    Load();
    EXPECT_EQ(catalogue.size(), 40u);
    Save();
    // Compared as a bool, so a mismatch does not dump both files into the log.
    EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(CatalogueFile, AliasGroupsAreKeptOnlyWhileThereAreSome) {
    const std::string sample = TALLOWIN_SOURCE_DIR "/resources/sample/Replays.dat";
    const std::string bytes = ReadFile(sample);
    WriteFile(path, bytes);
    Load();
    EXPECT_TRUE(settings.Aliases.empty());
    // Group g, member m is written as Alias<g>_<m>, both counted from 1.
    settings.Aliases = {{"bob", "Smurf 2"}, {"이영호", "Flash", "[KT]Lee"}};
    Save();
    const std::string text = ReadFile(path);
    // The alias keys close the settings section, right before the next section's bracket.
    EXPECT_NE(text.find("Alias1_1=bob\r\nAlias1_2=Smurf 2\r\nAlias2_1=이영호\r\n"
                        "Alias2_2=Flash\r\nAlias2_3=[KT]Lee\r\n["),
              std::string::npos);
    const AliasGroups saved = settings.Aliases;
    settings.Aliases.clear();
    Load();
    EXPECT_EQ(settings.Aliases, saved);

    // The settings dialog's writes leave them as they are.
    WriteSettingsChoices(path, settings, {}, platform::SystemFileWriter());
    Load();
    EXPECT_EQ(settings.Aliases, saved);

    // Without groups the file is again what it was, byte for byte.
    settings.Aliases.clear();
    // With no groups no alias key is written, so the save matches the sample byte for byte.
    Save();
    EXPECT_TRUE(ReadFile(path) == bytes);
}

TEST_F(CatalogueFile, AliasKeysCloseGapsAndIgnoreWhatIsNoAlias) {
    // Only alias1_1 (the key is matched without regard to case), Alias3_1 and Alias3_2 count. The
    // first Alias3_1 wins over the later one. An empty value, group 0, a key without `_`, a group
    // that is not a number and a zero-padded member are dropped. Group 3 becomes the second group
    // because gaps close. Members follow their numbers, not their places in the file, so "b" comes
    // before "c".
    WriteFile(path, "[" + kS +
                        "]\r\nAlias3_2=c\r\nalias1_1=a\r\nAlias3_1=b\r\nAlias3_1=late\r\n"
                        "Alias1_2=\r\nAlias0_1=x\r\nAlias1=x\r\nAliasX_1=x\r\nAlias2_01=x\r\n");
    Load();
    EXPECT_EQ(settings.Aliases, (AliasGroups{{"a"}, {"b", "c"}}));
}

// With no file and no entries, a save writes the settings section and nothing else.
TEST_F(CatalogueFile, FirstSaveWithoutAFileWritesSettingsOnly) {
    Save();
    const IniFile ini = IniFile::Read(path);
    EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{kS});
    // The colours of a file without their keys, not black on black.
    EXPECT_EQ(ini.ReadString(kS, "StartColor", "?"), "16758832");
    EXPECT_EQ(ini.ReadString(kS, "EndColor", "?"), "0");
    EXPECT_EQ(ini.ReadString(kS, "CW0", "?"), "143");
}

TEST_F(CatalogueFile, LoadingAFileWithOnlyVersionsGivesTheDefaults) {
    // `Classic=|` is a version, not an entry, so the catalogue is empty.
    EXPECT_TRUE(LoadText("[" + kV + "]\r\nClassic=|\r\n").empty());
    for (int c = 0; c < kColumnCount; ++c) {
        // The date, type and length columns default to 55, 34 and 48, and every other column to
        // 50.
        const int expected = c == kColDate ? 55 : c == kColType ? 34 : c == kColLength ? 48 : 50;
        EXPECT_EQ(settings.Columns.Width(c), expected) << c;
    }
    EXPECT_EQ(HeaderOrder(settings.Columns), HeaderOrder(ColumnLayout()));
    EXPECT_EQ(settings.StartColor, 16758832u);
    EXPECT_EQ(settings.EndColor, 0u);
}

// Counts every listener call except AboutToReset, so a load must give exactly one Reset and
// nothing row by row.
TEST_F(CatalogueFile, LoadingSendsOneResetInsteadOfRowNotifications) {
    struct Counter final : CatalogueListener {
        int resets = 0, others = 0;
        void RowsAboutToBeInserted(std::size_t, std::size_t) override { ++others; }
        void RowsInserted() override { ++others; }
        void RowsAboutToBeRemoved(std::size_t, std::size_t) override { ++others; }
        void RowsRemoved() override { ++others; }
        void AboutToReorder() override { ++others; }
        void Reordered(const std::vector<std::size_t>&) override { ++others; }
        void AboutToReset() override {}
        void Reset() override { ++resets; }
        void EntryChanged(std::optional<std::size_t>) override { ++others; }
    } counter;
    catalogue.AddListener(&counter);
    // Three sections without keys still give three entries.
    LoadText("[0]\r\n[1]\r\n[2]\r\n");
    catalogue.RemoveListener(&counter);
    EXPECT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(counter.resets, 1);
    EXPECT_EQ(counter.others, 0);
}

TEST_F(CatalogueFile, ReadsEachKeyWithItsFormAndDefault) {
    const auto e = LoadText(
        "[7]\r\nFileSize=0x10\r\nRating=ten\r\nBroodwar=yes\r\nFileDate=31/02/01\r\n"
        "Length=0:45:30\r\nComments=  blanks at both ends  \r\nMap=\"Quoted Map\"\r\n"
        "[8]\r\nBroodwar=0\r\nPlatForm=1.08\r\nFileDate=05/12/01\r\nRating=$A\r\n");
    // FileSize=0x10 is read as hex, 16. `ten` is no number and gives a rating of 0. Broodwar=yes
    // gives true, as the default does. 31/02/01 is no date and gives 0. Comments loses its outer
    // blanks and Map its quotes. Section [7] has no PlatForm, so it gets "1.08b". In [8], `$A` is
    // read as hex, a rating of 10, and 05/12/01 is read day first.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].FileSize, 16);
    EXPECT_EQ(e[0].Rating, 0);
    EXPECT_TRUE(e[0].Platform.Broodwar);
    EXPECT_EQ(e[0].Platform.Version, "1.08b");
    EXPECT_EQ(e[0].FileDate, 0);
    EXPECT_EQ(e[0].Length, Time(0, 45, 30));
    EXPECT_EQ(e[0].Comments, "blanks at both ends");
    EXPECT_EQ(e[0].Map, "Quoted Map");
    EXPECT_FALSE(e[1].Platform.Broodwar);
    EXPECT_EQ(e[1].Platform.Version, "1.08");
    EXPECT_EQ(e[1].FileDate, Date(2001, 12, 5));
    EXPECT_EQ(e[1].Rating, 10);
}

TEST_F(CatalogueFile, ReadsOnlyTheSlotsTheGameTypeCallsFor) {
    struct Case {
        std::string gameType;
        int slots;  // slots expected to be read
    };
    // GameType 0 to 3 read 1 to 4 slots, 7 is held at 4, and -1 or a value that is no number reads
    // one slot.
    const Case cases[] = {{"0", 1}, {"1", 2}, {"2", 3}, {"3", 4}, {"7", 4}, {"-1", 1}, {"x", 1}};
    for (const Case& c : cases) {
        std::string text = "[0]\r\n";
        for (int s = 1; s <= 4; ++s) {
            const std::string n = std::to_string(s);
            text += "Win" + n + "N=W" + n + "\r\nWin" + n + "R=1\r\nLos" + n + "N=L" + n +
                    "\r\nLos" + n + "R=2\r\n";
        }
        text += "GameType=" + c.gameType + "\r\n";  // after the slots: the order of keys is free
        const auto e = LoadText(text);
        ASSERT_EQ(e.size(), 1u);
        for (int s = 1; s <= 4; ++s) {
            const auto& w = e[0].Winners[static_cast<unsigned>(s - 1)];
            const auto& l = e[0].Losers[static_cast<unsigned>(s - 1)];
            // A slot past the count is not read, so it keeps an empty name and race 0.
            const bool read = s <= c.slots;
            EXPECT_EQ(w.Name, read ? "W" + std::to_string(s) : "") << c.gameType << " " << s;
            EXPECT_EQ(l.Race, read ? 2 : 0) << c.gameType << " " << s;
        }
    }
}

TEST_F(CatalogueFile, RacesTakeTheLowEightBits) {
    // 257 keeps its low eight bits, 1, which is kTerran; -1 becomes 255.
    const auto e = LoadText("[0]\r\nWin1R=257\r\nLos1R=-1\r\n");
    EXPECT_EQ(e[0].Winners[0].Race, kTerran);
    EXPECT_EQ(e[0].Losers[0].Race, 255);
}

TEST_F(CatalogueFile, SavesOnlyTheSlotsInUseAndValuesOutsideTheTables) {
    // Entry a has a second winner under GameType 0, so that slot is not saved. Entry b has four
    // slots, race codes 200 to 203 and a rating of 42, all outside the tables and all kept. Entry
    // c has GameType -1.
    TReplayEntry a = ExampleEntry();
    a.Winners[1] = {"Ghost", kTerran};  // left over from editing: not saved
    TReplayEntry b = ExampleEntry();
    b.GameType = 7;
    b.Rating = 42;
    for (unsigned s = 0; s < 4; ++s) {
        b.Winners[s] = {"W" + std::to_string(s), static_cast<std::uint8_t>(200 + s)};
        b.Losers[s] = {"L" + std::to_string(s), kZerg};
    }
    TReplayEntry c = ExampleEntry();
    c.GameType = -1;
    catalogue.AppendEntry() = a;
    catalogue.AppendEntry() = b;
    catalogue.AppendEntry() = c;
    Save();
    EXPECT_EQ(IniFile::Read(path).Find("0", "Win2N"), std::nullopt);
    Load();
    // The slot that was never saved comes back empty, so the expected entry must have it cleared
    // too.
    a.Winners[1] = {};
    EXPECT_EQ(Entries(catalogue), (std::vector<TReplayEntry>{a, b, c}));
}

TEST_F(CatalogueFile, SectionsFollowTheCatalogueOrderAndStaleOnesGo) {
    for (int i = 0; i < 10; ++i) {
        TReplayEntry& e = catalogue.AppendEntry();
        e.FileName = "r" + std::to_string(i);
        // The maps run from 'j' down to 'a' in entry order.
        e.Map = std::string(1, static_cast<char>('j' - i));
    }
    Save();
    // Deleting rows 1, 4 and 8 leaves 7 entries.
    catalogue.DeleteRows({1, 4, 8});
    std::vector<std::size_t> byMap(catalogue.size());
    // Reverses the order: with 7 rows, byMap is 6 5 4 3 2 1 0.
    for (std::size_t i = 0; i < byMap.size(); ++i) byMap[i] = byMap.size() - 1 - i;
    catalogue.Reorder(byMap);
    const auto before = Entries(catalogue);
    Save();
    // The entries are renumbered 0 to 6 in catalogue order after the settings section. Sections 7
    // to 9 from the first save are gone.
    EXPECT_EQ(IniFile::Read(path).SectionNames(),
              (std::vector<std::string>{kS, "0", "1", "2", "3", "4", "5", "6"}));
    Load();
    EXPECT_EQ(Entries(catalogue), before);
}

TEST_F(CatalogueFile, EveryOtherSectionBecomesAnEntryInFileOrder) {
    // Any section other than settings and versions is an entry: [9], both [2], [Odd Name] and the
    // empty name [], all in file order.
    const auto e = LoadText("[9]\r\nFileName=nine\r\n[" + kS +
                            "]\r\nCW0=99\r\n[2]\r\nFileName=two\r\n"
                            "[Odd Name]\r\n[2]\r\nFileName=two again\r\nfilename=ignored\r\n[" +
                            kV +
                            "]\r\nx=|\r\n"
                            "[]\r\nFileName=empty name\r\n");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].FileName, "nine");
    EXPECT_EQ(e[1].FileName, "two");
    TReplayEntry defaults;  // a section without entry keys is an entry of defaults
    defaults.Platform = {true, "1.08b"};
    EXPECT_EQ(e[2], defaults);
    // The later `filename` in the same section is not taken, because the first match of the key
    // stands.
    EXPECT_EQ(e[3].FileName, "two again");
    EXPECT_EQ(e[4].FileName, "empty name");
    // A settings section placed between entries is still read.
    EXPECT_EQ(settings.Columns.Width(0), 99);
}

TEST_F(CatalogueFile, AppliesColumnPositionsOneMoveAtATime) {
    struct Case {
        std::string columnPos;
        std::vector<int> header;
    };
    // Each character i that is a digit d moves column d + 1 to header position i + 1, other
    // characters are skipped, and column 0 stays first. For "10", '1' moves column 2 to position
    // 1, giving 0 2 1 3, and '0' then finds column 1 already at position 2. In "x0" the 'x' is
    // skipped and '0' does the same move.
    const Case cases[] = {
        {"1023456789", {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"9876543210", {0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"0123456789extra", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Damaged texts leave the columns without a digit where they stand.
        {"10", {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"x0", {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"4294967295", {0, 2, 1, 8, 4, 6, 10, 7, 3, 5, 9}},
    };
    for (const Case& c : cases) {
        LoadText("[" + kS + "]\r\nColumnPos=" + c.columnPos + "\r\n");
        EXPECT_EQ(HeaderOrder(settings.Columns), c.header) << c.columnPos;
    }
}

TEST_F(CatalogueFile, ReadsWidthsAndColoursAndFixesThreeWidths) {
    // Here 999, 1 and 2 in columns 1, 3 and 6 become 55, 34 and 48. `cw2` is read without regard
    // to case. `x` gives the default 50, -5 becomes 0 and 20000 is held at 10000. `$FF` is hex for
    // 255.
    LoadText("[" + kS +
             "]\r\nCW0=143\r\nCW1=999\r\ncw2=12\r\nCW3=1\r\nCW6=2\r\nCW7=x\r\n"
             "CW8=-5\r\nCW9=20000\r\nStartColor=$FF\r\nEndColor=255\r\n");
    const auto& w = settings.Columns.Widths();
    EXPECT_EQ(std::vector<int>(w.begin(), w.end()),
              (std::vector<int>{143, 55, 12, 34, 50, 50, 48, 50, 0, 10000, 50}));
    EXPECT_EQ(settings.StartColor, 255u);
    EXPECT_EQ(settings.EndColor, 255u);
}

TEST_F(CatalogueFile, ReadReplayFactsIsOnUnlessTheFileTurnsItOff) {
    const struct {
        const char* line;
        bool on;
    } cases[] = {
        {"", true},
        {"ReadReplayFacts=1\r\n", true},  // as a file of the time it was off by default has it
        {"readreplayfacts = 2\r\n", true},
        {"ReadReplayFacts=0\r\n", false},
        {"ReadReplayFacts=yes\r\n", true},  // no number: the default
    };
    for (const auto& c : cases) {
        settings.ReadReplayFacts = !c.on;  // the file decides, whatever was held before
        WriteFile(path, "[" + kS + "]\r\nEndColor=5\r\n" + c.line + "[0]\r\nFileName=a\r\n");
        // LoadList is called directly with the settings held from before, without the fixture's
        // reset, so the result shows that the file decides.
        LoadList(path, catalogue, settings);
        EXPECT_EQ(settings.ReadReplayFacts, c.on) << c.line;
        EXPECT_EQ(catalogue.size(), 1u);
    }
}

TEST_F(CatalogueFile, ReadReplayFactsTurnedOffInTheDialogSurvivesSaveAndLoad) {
    catalogue.AppendEntry() = ExampleEntry();
    Save();  // on: the section ends with EndColor, as it always did
    EXPECT_NE(ReadFile(path).find("EndColor=0\r\n[0]\r\n"), std::string::npos);
    auto& writer = platform::SystemFileWriter();
    // The arguments are start colour 1, end colour 2, replay facts off and no text settings. The
    // key then follows EndColor.
    WriteOtherOptions(path, 1, 2, false, {}, writer);
    const std::string ending = "EndColor=2\r\nReadReplayFacts=0\r\n[0]\r\n";
    EXPECT_NE(ReadFile(path).find(ending), std::string::npos) << ReadFile(path);

    Load();
    EXPECT_FALSE(settings.ReadReplayFacts);
    Save();  // the section is written anew: the key comes back after EndColor
    EXPECT_NE(ReadFile(path).find(ending), std::string::npos) << ReadFile(path);
    Load();
    EXPECT_FALSE(settings.ReadReplayFacts);
    EXPECT_EQ(Entries(catalogue), std::vector<TReplayEntry>{ExampleEntry()});

    settings.ReadReplayFacts = true;
    Save();
    Load();
    EXPECT_TRUE(settings.ReadReplayFacts);
    // Turned back on, the key is removed, since on is its absence.
    EXPECT_EQ(ReadFile(path).find("ReadReplayFacts"), std::string::npos);
}

TEST_F(CatalogueFile, TextSettingsAreReadAndWrittenOnlyWhileTheyAreSet) {
    const struct {
        const char* lines;
        std::optional<std::int32_t> codePage;
        bool inCodePage;
    } cases[] = {
        {"", std::nullopt, false},
        {"CodePage=949\r\nWriteInCodePage=1\r\n", 949, true},
        {"codepage = 1251\r\nWriteInCodePage=0\r\n", 1251, false},
        {"CodePage=65001\r\n", std::nullopt, false},  // not one the program offers
        {"CodePage=korean\r\n", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The code page and write flag are set to the opposite of what the file should give, so
        // only the load can make them match.
        settings.CodePage = 1250;  // the file decides, whatever was held before
        settings.WriteInCodePage = !c.inCodePage;
        WriteFile(path, "[" + kS + "]\r\nEndColor=5\r\n" + c.lines + "[0]\r\nFileName=a\r\n");
        LoadList(path, catalogue, settings);
        EXPECT_EQ(settings.CodePage, c.codePage) << c.lines;
        EXPECT_EQ(settings.WriteInCodePage, c.inCodePage) << c.lines;
        // On saving, CodePage is written only while a code page is set, and WriteInCodePage only
        // while it is true.
        Save();
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.find("\nCodePage=") != std::string::npos, c.codePage.has_value()) << text;
        EXPECT_EQ(text.find("WriteInCodePage") != std::string::npos, c.inCodePage) << text;
    }
    // The text settings {932, true} write both keys, and {} removes both.
    WriteOtherOptions(path, 1, 2, false, {932, true}, platform::SystemFileWriter());
    EXPECT_NE(ReadFile(path).find("CodePage=932\r\nWriteInCodePage=1\r\n"), std::string::npos);
    WriteOtherOptions(path, 1, 2, false, {}, platform::SystemFileWriter());
    EXPECT_EQ(ReadFile(path).find("CodePage"), std::string::npos);
}

// A column dropped in front of column 0 has no digit; the file must still hold ten digits.
TEST_F(CatalogueFile, SavesAColumnInFrontOfColumnZeroAsIfColumnZeroWereFirst) {
    // The map column goes in front of column 0, which has no digit in ColumnPos.
    settings.Columns.MoveTo(kColMap, 0);
    settings.Columns.MoveTo(kColSize, 5);
    Save();
    EXPECT_EQ(IniFile::Read(path).ReadString(kS, "ColumnPos", ""), "1423560789");
    CatalogueSettings again;
    LoadList(path, catalogue, again);
    // Loading puts column 0 first again, so the expected layout is the saved one with column 0
    // moved to the front.
    ColumnLayout expected = settings.Columns;
    expected.MoveTo(kColFilename, 0);
    EXPECT_EQ(HeaderOrder(again.Columns), HeaderOrder(expected));
}

// What OK in the settings dialog stores: its keys and what it did to the versions, applied to
// the file as it is now, in one write; a version another copy added meanwhile stays.
TEST_F(CatalogueFile, SettingsChoicesApplyWhatChangedToTheFileAsItIsNow) {
    WriteFile(path, "[" + kV + "]\r\nClassic=C:\\SC|\r\nOld=|\r\n[" + kS +
                        "]\r\nStartColor=1\r\nEndColor=2\r\n[0]\r\nFileName=a\r\n");
    // The versions come in file order, each with its whole value.
    const std::vector<StoredVersion> before = ReadVersions(path);
    ASSERT_EQ(before, (std::vector<StoredVersion>{{"Classic", "C:\\SC|"}, {"Old", "|"}}));
    std::vector<StoredVersion> after{{"CLASSIC", "C:\\SC|"}, {"Mine", "|"}};
    // A name in another case is the same version.
    EXPECT_EQ(ChangesBetween(before, after).Written, (std::vector<StoredVersion>{{"Mine", "|"}}));
    after[0].Value = "E:\\SC|";
    const VersionChanges changes = ChangesBetween(before, after);
    EXPECT_EQ(changes.Removed, std::vector<std::string>{"Old"});
    EXPECT_EQ(changes.Written.size(), 2u);

    // Another copy adds "Theirs" after `before` was read. The changes are applied to the file as
    // it is now, so it stays.
    WriteVersion(path, "Theirs", "D:\\X|", platform::SystemFileWriter());
    CatalogueSettings chosen;
    chosen.StartColor = 1;
    chosen.EndColor = 2;
    chosen.ReadReplayFacts = false;
    chosen.Watch = {true, {"/r"}, false};
    WriteSettingsChoices(path, chosen, changes, platform::SystemFileWriter());
    // "Classic" keeps its name as the file spells it and takes the new value. "Theirs" keeps its
    // place, "Mine" is appended and "Old" is gone. Replay facts off and the watched folder add
    // their keys after EndColor.
    EXPECT_EQ(ReadFile(path),
              "[" + kV +
                  "]\r\nClassic=E:\\SC|\r\nTheirs=D:\\X|\r\n"
                  "Mine=|\r\n[" +
                  kS +
                  "]\r\nStartColor=1\r\nEndColor=2\r\n"
                  "ReadReplayFacts=0\r\nWatchFolders=1\r\nWatchFolder1=/r\r\n[0]\r\n"
                  "FileName=a\r\n");

    // Nothing to change: the file keeps its bytes and its date.
    const auto earlier = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    // The date is set an hour back, so any rewrite would show as a newer time.
    std::filesystem::last_write_time(path, earlier);
    WriteSettingsChoices(path, chosen, {}, platform::SystemFileWriter());
    EXPECT_EQ(std::filesystem::last_write_time(path), earlier);
}

TEST_F(CatalogueFile, KeepsTheVersionsSectionAsTheFileHoldsItWhenSaving) {
    // This versions section has blanks around its name and keys, LF line ends, a line without `=`
    // and a blank line.
    const std::string versions = "[\xA9versions\xA9]  \n  Classic = C:\\SC|x.reg \nnoise\n\n";
    WriteFile(path, "; hand note\r\n[0]\r\nFileName=a\r\n" + versions + "[Other]\r\nk=1\r\n");
    Load();
    // Another copy of the program adds a version after this one loaded.
    WriteVersion(path, "Added", "|", platform::SystemFileWriter());
    // The section's text is written as the file holds it at save time, including the version added
    // after the load, which gets CR LF before the blank line. The section moves ahead of the
    // settings and entries, and the leading note line stays.
    Save();
    const std::string text = ReadFile(path);
    const std::string expectedStart =
        "; hand note\r\n[\xA9versions\xA9]  \n  Classic = C:\\SC|x.reg \n"
        "noise\nAdded=|\r\n\n[" +
        kS + "]\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // [Other] was loaded as an entry, so it comes back as entry "1".
    EXPECT_EQ(IniFile(text).SectionNames(),
              (std::vector<std::string>{"\xA9versions\xA9", kS, "0", "1"}));
}

TEST_F(CatalogueFile, AFailedSaveRaisesTheErrorAndLeavesTheFile) {
    catalogue.AppendEntry() = ExampleEntry();
    // A path below a regular file cannot be written, whoever runs the test.
    const std::string blocked = (dir / "file") + "/Replays.dat";
    WriteFile(dir / "file", "x");
    try {
        SaveList(blocked, catalogue, settings, platform::SystemFileWriter());
        FAIL() << "no error";
    } catch (const WriteError& e) {
        // The message names the path that was to be written.
        EXPECT_STREQ(e.what(), ("Unable to write to " + blocked).c_str());
    }
    // An existing file that cannot be read would lose its versions section.
    std::filesystem::create_directory(path);
    // A directory at the path counts as a file that cannot be read, so the save fails and the
    // directory stays.
    EXPECT_THROW(Save(), WriteError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

#ifndef _WIN32  // the POSIX writer: a failing device, permission bits, file size limits, pids
// A disk that fills up at any point of the save: the old file stays whole and no temporary
// file is left, whoever runs the test.
TEST_F(CatalogueFile, AWriteThatFailsAtAnyByteLeavesTheFileAndNothingElse) {
    const std::string old = "[" + kV + "]\r\nv=|\r\n[0]\r\nFileName=old\r\n";
    WriteFile(path, old);
    // 5000 copies of the example entry make a file of more than 1 MiB.
    catalogue.AppendMany(5000);
    for (std::size_t i = 0; i < catalogue.size(); ++i) catalogue.Entry(i) = ExampleEntry();
    // The save goes out in pieces of about 1 MiB: fail in the first, at the edge, and in the last.
    const std::string probe = dir / "probe.dat";
    // A save to another name measures the full size of the file.
    SaveList(probe, catalogue, settings, platform::SystemFileWriter());
    const std::size_t size = ReadFile(probe).size();
    std::filesystem::remove(probe);
    ASSERT_GT(size, std::size_t{1} << 20);
    test::FailingWriter full;
    // The budgets are nothing at all, one byte, one page, exactly 1 MiB and one byte short of the
    // whole file.
    for (const std::size_t budget : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                     std::size_t{1} << 20, size - 1}) {
        SCOPED_TRACE(budget);
        full.budget = budget;
        try {
            SaveList(path, catalogue, settings, full);
            FAIL() << "no error";
        } catch (const WriteError& e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
        }
        // Each failed save leaves the old bytes in place.
        EXPECT_EQ(ReadFile(path), old);
        if (budget < old.size()) {  // the single-key writes are as long as the file
            EXPECT_THROW(WriteOtherOptions(path, 1, 2, true, {}, full), WriteError);
            EXPECT_THROW(WriteVersion(path, "New", "|", full), WriteError);
            EXPECT_EQ(ReadFile(path), old);
        }
        // Only Replays.dat is left, so a temporary file from the failed write is removed as well.
        EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
    }
    full.budget = test::FailingWriter::kUnlimited;
    // With no limit the same writer succeeds, which shows the budget alone made the writes fail.
    SaveList(path, catalogue, settings, full);
    Load();
    EXPECT_EQ(catalogue.size(), 5000u);
}

// A read-only Replays.dat is the user's way of keeping it: the save fails as any write that
// cannot be done, for root as for anyone, and the file stays as it was.
TEST_F(CatalogueFile, AReadOnlyFileIsNeverReplaced) {
    namespace fs = std::filesystem;
    const std::string old = "[" + kV + "]\r\nv=|\r\n[0]\r\nFileName=old\r\n";
    WriteFile(path, old);
    // Read-only for owner, group and others.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    catalogue.AppendEntry() = ExampleEntry();
    auto& writer = platform::SystemFileWriter();
    // Each write must throw with the path in its message, leave the bytes as they were and keep
    // the permission bits read-only.
    const auto refuses = [&](const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const WriteError& e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
        }
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    refuses([&] { Save(); });
    refuses([&] { WriteOtherOptions(path, 1, 2, true, {}, writer); });
    refuses([&] { WriteVersion(path, "New", "|", writer); });
    refuses([&] { DeleteVersion(path, "v", writer); });
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
    // Once owner write is added back the save succeeds, so the refusals came from the bits.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    Save();
    EXPECT_NE(ReadFile(path), old);
}

// Under a file-size limit (ulimit -f) a write past it raises SIGXFSZ, whose default action ends
// the process. The save must fail as any other instead. Run in a child process under a real
// limit, with the signal's default action restored there: the program itself has to see to it.
TEST_F(CatalogueFile, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    const std::string old = "[" + kV + "]\r\nv=|\r\n[0]\r\nFileName=old\r\n";
    WriteFile(path, old);
    catalogue.AppendMany(2000);
    for (std::size_t i = 0; i < catalogue.size(); ++i) catalogue.Entry(i) = ExampleEntry();
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64 * 1024;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
            try {
                // Exit 0 only if the save raises WriteError and leaves the file unchanged. Exit 2
                // means the file changed, 1 that no error came, and 3 that the limit could not be
                // set.
                Save();
            } catch (const WriteError&) {
                std::_Exit(ReadFile(path) == old ? 0 : 2);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent checks again, and also that no temporary file was left behind.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
}

// Saves cut short by kill -9 or a power cut leave their temporary files behind. The next save
// removes those of processes that no longer run, recognised by the writer's own naming, and
// nothing else.
TEST_F(CatalogueFile, ASaveRemovesTheLeftoversOfEarlierSavesAndNothingElse) {
    // A process id that is surely not running: a child that has been waited for.
    const pid_t gone = ::fork();
    // The child exits at once. Once the parent has waited for it below, its id belongs to no
    // running process.
    if (gone == 0) std::_Exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The test's parent process is running, so its id stands for a save still under way.
    const std::string alive = std::to_string(::getppid());
    // Each kept name differs from a removed one in one way: a live id, an added suffix, no
    // counter, a counter that is no number, a negative id, no leading dot, another file name, or
    // an extra dot.
    const std::vector<std::string> kept = {
        ".Replays.dat." + alive + ".0.tmp",  // a save still running in another process
        ".Replays.dat." + dead + ".0.tmp.bak",
        ".Replays.dat." + dead + ".tmp",
        ".Replays.dat." + dead + ".x.tmp",
        ".Replays.dat.-" + dead + ".0.tmp",
        "Replays.dat." + dead + ".0.tmp",
        ".Other.dat." + dead + ".0.tmp",
        ".Replays.dat.." + dead + ".0.tmp",
        "Replays.dat",
        "notes.txt",
    };
    // A dead id followed by a numeric counter, whether 0 or 17, marks a leftover to remove.
    const std::vector<std::string> removed = {
        ".Replays.dat." + dead + ".0.tmp",
        ".Replays.dat." + dead + ".17.tmp",
    };
    for (const auto& name : kept) WriteFile(dir / name, "x");
    for (const auto& name : removed) WriteFile(dir / name, "x");
    // A directory with a leftover's name stays, because only files are removed.
    std::filesystem::create_directory(dir / ".Replays.dat." + dead + ".1.tmp");  // not a file
    Save();
    std::vector<std::string> expected = kept;
    expected.push_back(".Replays.dat." + dead + ".1.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderListing(dir.path()), expected);
}
#endif

TEST_F(CatalogueFile, AnUnreadableFileIsAnErrorNotAnEmptyCatalogue) {
    catalogue.AppendEntry().FileName = "kept";
    std::filesystem::create_directory(path);
    // A failed read raises ReadError and leaves the catalogue as it was.
    EXPECT_THROW(Load(), ReadError);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.Entry(0).FileName, "kept");
}

TEST_F(CatalogueFile, LargeCataloguesAndLongValuesSurvive) {
    const std::string comment(10000, 'c');
    // 100000 entries with game types 0 to 3 in turn, and one 10000-byte comment.
    catalogue.AppendMany(100000);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        TReplayEntry& e = catalogue.Entry(i);
        e.FileName = "D:\\Replays\\" + std::to_string(i) + ".rep";
        e.GameType = static_cast<std::int32_t>(i % 4);
        e.Winners[0].Name = "p" + std::to_string(i);
        e.Platform = {true, "1.08b"};
    }
    catalogue.Entry(4242).Comments = comment;
    const auto before = Entries(catalogue);
    Save();
    Load();
    ASSERT_EQ(catalogue.size(), 100000u);
    EXPECT_EQ(catalogue.Entry(4242).Comments, comment);
    // Compared as a bool, so a mismatch does not print 100000 entries.
    EXPECT_TRUE(Entries(catalogue) == before);
    Save();
    // The settings section plus one section per entry.
    EXPECT_EQ(IniFile::Read(path).SectionCount(), 100001u);
}

// Hand-edited and damaged files: nothing crashes, every entry section becomes an entry, and a
// save followed by a load gives the same entries back.
TEST_F(CatalogueFile, DamagedFilesKeepEveryEntryThroughLoadAndSave) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
        std::string firstFileName;
    };
    const std::string tenMegabytes(10 * 1024 * 1024, 'z');
    // A header without `]` makes no section, so its keys and the only entry are lost. Text before
    // the first section is ignored. NUL bytes stay inside values, and `[\0]` is a section. A 10 MB
    // line without `=` is skipped. `[ 0 ] trailing` still opens a section.
    const Case cases[] = {
        {"lines without =", "[0]\r\ngarbage\r\nFileName=a\r\n[1]\r\n", 2, "a"},
        {"text before the first section", "FileName=lost\r\nstray\r\n[0]\r\nFileName=a\r\n", 1,
         "a"},
        {"LF only", "[0]\nFileName=a\n[1]\nFileName=b\n", 2, "a"},
        {"mixed line ends", "[0]\r\nFileName=a\n[1]\r\n", 2, "a"},
        {"no final line end", "[0]\r\nFileName=a", 1, "a"},
        {"NUL bytes", "[0]\r\nFileName=a\0b\r\n[\0]\r\n"s, 2, "a\0b"s},
        {"a 10 MB line",
         "[0]\r\nFileName=a\r\nComments=" + tenMegabytes + "\r\n" + tenMegabytes + "\r\n[1]\r\n", 2,
         "a"},
        {"empty section names", "[]\r\nFileName=a\r\n[]\r\n", 2, "a"},
        {"duplicate section names", "[0]\r\nFileName=a\r\n[0]\r\nFileName=b\r\n", 2, "a"},
        {"overflowing numbers",
         "[0]\r\nFileName=a\r\nFileSize=4294967296\r\nGameType=99999999999\r\nRating=-"
         "3000000000\r\n",
         1, "a"},
        {"codes outside the tables",
         "[0]\r\nFileName=a\r\nGameType=12\r\nRating=99\r\nWin4R=300\r\nLos4N=x\r\n", 1, "a"},
        {"header without ]", "[0\r\nFileName=a\r\n", 0, ""},
        {"blank and bracketed junk", "\r\n  \r\n[ 0 ] trailing\r\nFileName=a\r\n", 1, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text is loaded, saved and loaded again, and must give the same entries both times.
        const auto first = LoadText(c.text);
        ASSERT_EQ(first.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(first[0].FileName, c.firstFileName);
        }
        Save();
        Load();
        EXPECT_TRUE(Entries(catalogue) == first);
    }
}

// A catalogue whose lines end in CR LF, LF, a lone CR (old editors, some sync and conversion
// tools) or a mix keeps every entry, every key and its versions through a load and a save, and
// the single-key readers and writers see the same sections.
TEST_F(CatalogueFile, EveryLineEndKeepsEveryEntryAndKey) {
    const std::string crLf = "[" + kV + "]\r\nClassic=D:\\SC|D:\\sc.reg\r\nBare=|\r\n[" + kS +
                             "]\r\nCW7=81\r\nStartColor=255\r\n[0]\r\nFileName=a.rep\r\n"
                             "FileDate=05/12/01\r\nGameType=1\r\nWin2N=two\r\nRating=7\r\n"
                             "[1]\r\nFileName=b.rep\r\nComments=c\r\n[2]\r\nMap=m\r\n";
    const auto reference = LoadText(crLf);
    ASSERT_EQ(reference.size(), 3u);
    ASSERT_EQ(reference[0].Winners[1].Name, "two");
    // Removes every CR from the CR LF reference, then ends its lines alternately with `lf` and
    // `other`. With ("\r", "\r\n"), for example, the first line ends in CR, the second in CR LF,
    // the third in CR, and so on.
    const auto withEnds = [&](const std::string& lf, const std::string& other) {
        std::string text;
        bool first = true;
        for (const char c : crLf) {
            if (c == '\r') continue;
            if (c != '\n') {
                text += c;
                continue;
            }
            text += first ? lf : other;
            first = !first;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"CR only", withEnds("\r", "\r")},
        {"LF only", withEnds("\n", "\n")},
        {"CR and CR LF", withEnds("\r", "\r\n")},
        {"LF and CR", withEnds("\n", "\r")},
        {"CR only, the last line without", [&] {
             std::string t = withEnds("\r", "\r");
             // Drops the final CR, so the last line has no line end.
             t.pop_back();
             return t;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = LoadText(c.text);
        EXPECT_TRUE(loaded == reference);
        EXPECT_EQ(settings.StartColor, 255u);
        // The single-key readers must split the same text into the same sections as a full load.
        EXPECT_EQ(ReadSavedColumnWidth(path, 7), 81);
        EXPECT_EQ(ReadVersionNames(path), (std::vector<std::string>{"Classic", "Bare"}));
        // A version written into such a file must leave every entry readable.
        WriteVersion(path, "New", "|", platform::SystemFileWriter());
        Load();
        EXPECT_TRUE(Entries(catalogue) == reference);
        Save();
        Load();
        EXPECT_TRUE(Entries(catalogue) == reference);
        // After a full save, the version added by the single-key write is still there.
        EXPECT_EQ(ReadVersionNames(path), (std::vector<std::string>{"Classic", "Bare", "New"}));
        EXPECT_EQ(ReadVersionValue(path, "Classic"), "D:\\SC|D:\\sc.reg");
        EXPECT_EQ(settings.StartColor, 255u);
    }
}

#ifndef _WIN32  // POSIX locales, chosen by LC_ALL
// A catalogue written on another desktop keeps its dates and times under the user's real
// locale, whichever separators it was written with, and is saved in the locale's own form.
TEST_F(CatalogueFile, DatesOfOtherDesktopsSurviveUnderRealLocales) {
    const std::string text =
        "[0]\r\nFileDate=05/12/01\r\nLength=0:30:00\r\n[1]\r\nFileDate=05.12.01\r\n"
        "Length=0.30.00\r\n[2]\r\nFileDate=05-12-2001\r\nLength=0:30\r\n";
    const struct {
        const char* locale;
        const char* savedDate;  // the locale's own form
    } cases[] = {{"en_US.UTF-8", "05/12/01"}, {"de_DE.UTF-8", "05.12.01"},
                 {"ko_KR.UTF-8", "05/12/01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        FormatSettings fs;
        {
            // LC_ALL is set only while the locale's formats are read, and put back as the scope
            // ends.
            test::ScopedEnv locale("LC_ALL", c.locale);
            fs = platform::LocaleFormatSettings();
        }
        // As the main window sets it at start.
        fs.ShortDateFormat = "dd/MM/yy";
        fs.LongDateFormat = "dddd dd MMMM yyyy";
        WriteFile(path, text);
        LoadList(path, catalogue, settings, fs);
        ASSERT_EQ(catalogue.size(), 3u);
        // The three forms of date and length, with slashes, dots or dashes and a four-digit year
        // or a short time, are all read as the same values.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(catalogue.Entry(i).FileDate, Date(2001, 12, 5)) << i;
            EXPECT_EQ(catalogue.Entry(i).Length, Time(0, 30, 0)) << i;
        }
        SaveList(path, catalogue, settings, platform::SystemFileWriter(), fs);
        const IniFile saved = IniFile::Read(path);
        // A save writes the date with the locale's own separator.
        EXPECT_EQ(saved.ReadString("2", "FileDate", ""), c.savedDate);
        EXPECT_EQ(saved.ReadString("2", "Length", ""), TimeToStr(Time(0, 30, 0), fs));
        Catalogue again;
        LoadList(path, again, settings, fs);
        EXPECT_TRUE(Entries(again) == Entries(catalogue));
    }
}
#endif

TEST_F(CatalogueFile, DuplicateEntrySectionsKeepTheirOwnValues) {
    const auto e = LoadText("[0]\r\nFileName=a\r\nRating=1\r\n[0]\r\nFileName=b\r\n");
    ASSERT_EQ(e.size(), 2u);
    // The second [0] is an entry of its own, so it does not take the first one's rating.
    EXPECT_EQ(e[0].Rating, 1);
    EXPECT_EQ(e[1].FileName, "b");
    EXPECT_EQ(e[1].Rating, 0);
}

TEST_F(CatalogueFile, ValuesWithLineBreaksCannotForgeKeysOrSections) {
    TReplayEntry& e = catalogue.AppendEntry();
    e.FileName = "x.rep\r\nRating=10\n[5]";
    Save();
    Load();
    ASSERT_EQ(catalogue.size(), 1u);
    // Each CR and each LF becomes one blank, so "\r\n" turns into two blanks and no key or section
    // can be forged.
    EXPECT_EQ(catalogue.Entry(0).FileName, "x.rep  Rating=10 [5]");
    EXPECT_EQ(catalogue.Entry(0).Rating, 0);
}

// Values are written eight bytes at a time: a break at any place of a value of any length, CR
// or LF, is a blank once read back, and the bytes around it are kept.
TEST_F(CatalogueFile, LineBreaksBecomeBlanksAtAnyPlaceOfAnyValue) {
    std::vector<std::string> values;
    // Values of length 0 to 24, each also with a CR or an LF in every position, so every place in
    // each group of eight bytes gets a break.
    for (std::size_t size = 0; size <= 24; ++size) {
        std::string plain;
        for (std::size_t i = 0; i < size; ++i) plain += static_cast<char>('a' + i);
        values.push_back(plain);
        for (std::size_t at = 0; at < size; ++at) {
            for (const char c : {'\r', '\n'}) {
                std::string broken = plain;
                broken[at] = c;
                values.push_back(broken);
            }
        }
    }
    for (const std::string& v : values) {
        TReplayEntry& e = catalogue.AppendEntry();
        e.FileName = "x" + v;
        e.Comments = v;
        e.GameType = 3;
        e.Losers[3].Name = v;
    }
    Save();
    Load();
    ASSERT_EQ(catalogue.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // IniLineSafe gives the expected form with its blanks in place, and the ends are then
        // trimmed as a load trims them.
        const std::string safe = IniLineSafe(values[i]);
        // Blanks at the ends of a value are not read back.
        const std::string_view trimmed = TrimIniBlanks(safe);
        EXPECT_EQ(catalogue.Entry(i).Comments, trimmed) << i;
        EXPECT_EQ(catalogue.Entry(i).Losers[3].Name, trimmed) << i;
        // The name starts with "x", so a break at the value's start is not trimmed away.
        EXPECT_EQ(catalogue.Entry(i).FileName, TrimIniBlanks("x" + safe)) << i;
    }
}

TEST_F(CatalogueFile, SingleValueReadersAndWriters) {
    // With no file the readers give their defaults: width 50, no versions, and "|" for a version
    // that is not there.
    EXPECT_EQ(ReadSavedColumnWidth(path, 7), 50);
    EXPECT_TRUE(ReadVersionNames(path).empty());
    EXPECT_EQ(ReadVersionValue(path, "Classic"), "|");

    WriteFile(path, "[" + kS + "]\r\nCW7=81\r\nCW8=wide\r\n[0]\r\nFileName=a\r\n[" + kV +
                        "]\r\nClassic=D:\\SC|D:\\sc.reg\r\nBare=D:\\only.reg\r\n");
    EXPECT_EQ(ReadSavedColumnWidth(path, 7), 81);
    // "wide" is no number, so the default 50 is given, the same as for the missing CW9.
    EXPECT_EQ(ReadSavedColumnWidth(path, 8), 50);
    EXPECT_EQ(ReadSavedColumnWidth(path, 9), 50);
    EXPECT_EQ(ReadVersionNames(path), (std::vector<std::string>{"Classic", "Bare"}));
    // The version name is matched without regard to case.
    EXPECT_EQ(ReadVersionValue(path, "classic"), "D:\\SC|D:\\sc.reg");

    auto& writer = platform::SystemFileWriter();
    WriteVersion(path, "New", "|", writer);
    WriteVersion(path, "Classic", "E:\\SC|", writer);
    DeleteVersion(path, "BARE", writer);
    WriteOtherOptions(path, 0xFF00FF, 7, true, {}, writer);
    const IniFile ini = IniFile::Read(path);
    // "Classic" is replaced in place, "New" is appended, and "BARE" removes "Bare" whatever the
    // case.
    EXPECT_EQ(ini.Text().substr(ini.Text().find("[" + kV)),
              "[" + kV + "]\r\nClassic=E:\\SC|\r\nNew=|\r\n");
    EXPECT_EQ(ini.ReadString(kS, "StartColor", ""), "16711935");
    EXPECT_EQ(ini.ReadString(kS, "EndColor", ""), "7");
    EXPECT_FALSE(ini.Find(kS, "ReadReplayFacts"));  // on is the key's absence
    EXPECT_EQ(ini.ReadString("0", "FileName", ""), "a");

    // A single-key write that fails names the file and changes nothing, whoever runs the test.
    const std::string blocked = path + "/Replays.dat";
    const std::string before = ReadFile(path);
    try {
        WriteOtherOptions(blocked, 1, 2, true, {}, writer);
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + blocked).c_str());
    }
    EXPECT_EQ(ReadFile(path), before);

    std::filesystem::remove(path);
    // A directory at the path makes the readers give their defaults, while a write throws.
    std::filesystem::create_directory(path);  // exists, cannot be read
    EXPECT_EQ(ReadSavedColumnWidth(path, 7), 50);
    EXPECT_TRUE(ReadVersionNames(path).empty());
    EXPECT_THROW(WriteVersion(path, "x", "|", writer), WriteError);
}

}  // namespace
}  // namespace tallowin
