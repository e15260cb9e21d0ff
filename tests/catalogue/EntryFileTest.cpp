/*
 * Tests writing catalogue rows to an INI-like entry file and reading such files back.
 * EntryFileText builds the text for chosen rows; ExportEntries writes it through a file writer and
 * raises WriteError when the write cannot be done; ImportEntryText and ImportEntries parse text or
 * a file and append one entry per section. Stored file names follow the relative path rules tested
 * beside this file, dates and times the given FormatSettings, and damaged input is read as far as
 * it allows. On POSIX, Listing snapshots a folder tree to show that no stray files appear.
 */
#include "catalogue/EntryFile.h"
#include "support/TestDates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/EntryFiles.h"
#include "catalogue/DateTime.h"
#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

using test::Date;
using test::ExampleEntry;
using test::Time;

namespace fs = std::filesystem;
using test::Headers;
using test::ReadFile;
using test::RefusingWriter;
using test::WriteFile;
// W and P pick the path rules; kFormats is a default FormatSettings for tests where the locale
// does not matter.
constexpr auto W = PathStyle::Windows;
constexpr auto P = PathStyle::Posix;
const FormatSettings kFormats{};

#ifndef _WIN32
// Every path under folder, recursively, as a sorted set; equal listings before and after show that
// an operation created or left no file.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder)) names.insert(item.path());
    return names;
}
#endif

// Rows 2, 5 and 9 are exported in that order, each section named by its row position and every
// line ending in CRLF. Row 2, GameType 0, writes only slot 1 although slot 2 holds Ghost; row 5,
// GameType 1, writes slots 1 and 2. The file name is stored relative to /share.
TEST(ExportEntries, SectionsNamedByPositionInTheGivenOrderWithTheKeysOfTheGameTypeOnly) {
    Catalogue c;
    for (int i = 0; i < 10; ++i)
        c.AppendEntry() = ExampleEntry("/share/r" + std::to_string(i) + ".rep");
    // Slots 2 to 4 of a 1X1 entry may hold names left by editing; they are not exported.
    c.Entry(2).Winners[1] = {"Ghost", kTerran};
    c.Entry(5).GameType = 1;
    c.Entry(5).Winners[1] = {"Gamma", kTerran};
    c.Entry(5).Losers[1] = {"Delta", kZerg};
    // Line breaks in a value would make lines of their own, sections even.
    c.Entry(9).Comments = "one\r\ntwo\n[evil]\rthree";
    const std::string text = EntryFileText("/share/list.rif", c, {2, 5, 9}, P, kFormats);

    const std::string section2 =
        "[2]\r\nFileName=r2.rep\r\nFileDate=05/12/01\r\nFileSize=912\r\nGameType=0\r\n"
        "Length=0:30:00\r\nMap=The Lost Temple\r\nPlatForm=1.08b\r\nBroodwar=1\r\nRating=7\r\n"
        "Comments=\r\nWin1N=Alpha\r\nWin1R=0\r\nLos1N=Beta\r\nLos1R=2\r\n";
    const std::string slots5 =
        "Win1N=Alpha\r\nWin1R=0\r\nLos1N=Beta\r\nLos1R=2\r\n"
        "Win2N=Gamma\r\nWin2R=1\r\nLos2N=Delta\r\nLos2R=2\r\n[9]\r\n";
    EXPECT_EQ(text.substr(0, section2.size()), section2);
    EXPECT_NE(text.find(slots5), std::string::npos);
    EXPECT_EQ(text.find("Ghost"), std::string::npos);
    // Each CR and each LF becomes one space, so the CRLF pair gives two spaces and [evil] stays
    // inside the value instead of starting a line.
    EXPECT_NE(text.find("\r\nComments=one  two [evil] three\r\n"), std::string::npos);
    EXPECT_EQ(Headers(text), "[2][5][9]");

    // The same holds for the texts of the locale that dates and times are written with.
    FormatSettings marker = kFormats;
    // Under "h:nn AMPM" the 0:30:00 length shows as 12:30 followed by the AM string, whose line
    // breaks become spaces like those of a value.
    marker.LongTimeFormat = "h:nn AMPM";
    marker.TimeAMString = "a\r\n[m]";
    EXPECT_NE(EntryFileText("/share/list.rif", c, {2}, P, marker).find("\r\nLength=12:30 a  [m]\r\n"),
              std::string::npos);
}

// Only the given rows are written: sections already in the file, including [7], are gone, and the
// file equals EntryFileText byte for byte.
TEST(ExportEntries, ReplacesAnExistingFileWhole) {
    test::TempFolder folder;
    const fs::path path = folder.path() / "list.rif";
    WriteFile(path, "[0]\nFileName=old.rep\n[1]\nFileName=older.rep\n[7]\nMap=x\n");
    Catalogue c;
    c.AppendEntry() = ExampleEntry((folder.path() / "new.rep").string());
    ExportEntries(path.string(), c, {0}, platform::SystemFileWriter(), P, kFormats);
    const std::string text = ReadFile(path);
    EXPECT_EQ(text, EntryFileText(path.string(), c, {0}, P, kFormats));
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_EQ(text.find("[7]"), std::string::npos);
}

// Through a writer that refuses, the export throws WriteError whose message is "Unable to write
// to" plus the path, and the old file is unchanged.
TEST(ExportEntries, AFailedWriteRaisesUnableToWriteAndLeavesTheOldFile) {
    test::TempFolder folder;
    const fs::path path = folder.path() / "list.rif";
    WriteFile(path, "[0]\r\nFileName=old.rep\r\n");
    Catalogue c;
    c.AppendEntry() = ExampleEntry("/x.rep");
    RefusingWriter refusing;
    try {
        ExportEntries(path.string(), c, {0}, refusing, P, kFormats);
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path.string());
    }
    EXPECT_EQ(ReadFile(path), "[0]\r\nFileName=old.rep\r\n");

    // The real writer where no file can be written: a folder of that name.
    const fs::path blocked = folder.path() / "blocked.rif";
    // A folder at the target path makes the system writer fail too; the file inside that folder
    // must survive.
    fs::create_directory(blocked);
    fs::path inside = blocked / "keep";
    WriteFile(inside, "kept");
    EXPECT_THROW(ExportEntries(blocked.string(), c, {0}, platform::SystemFileWriter(), P, kFormats),
                 WriteError);
    EXPECT_EQ(ReadFile(inside), "kept");
}

#ifndef _WIN32  // POSIX permission bits
// An entry file the user made read-only is not replaced by an export over it, for root as for
// anyone: the export fails as a write that cannot be done.
TEST(ExportEntries, AReadOnlyFileIsNotReplaced) {
    // The file is made read-only; the export must fail with the same message, keep the old content
    // and, per Listing, leave no other file beside it.
    test::TempFolder folder;
    const fs::path path = folder.path() / "list.rif";
    WriteFile(path, "[0]\r\nFileName=old.rep\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    Catalogue c;
    c.AppendEntry() = ExampleEntry("/x.rep");
    try {
        ExportEntries(path.string(), c, {0}, platform::SystemFileWriter(), P, kFormats);
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path.string());
    }
    EXPECT_EQ(ReadFile(path), "[0]\r\nFileName=old.rep\r\n");
    EXPECT_EQ(Listing(folder.path()), std::set<std::string>{path.string()});
}
#endif

// Three rows are exported and imported into a catalogue that already holds one. ImportEntryText
// returns the number added and appends the entries in file order, each equal to its source,
// including all four slots of GameType 3, a non-Broodwar platform and a length with hours.
TEST(ImportEntries, RoundTripAppendsTheEntriesInFileOrderAfterExistingRows) {
    Catalogue from;
    for (int i = 0; i < 10; ++i) {
        from.AppendEntry() = ExampleEntry("/share/Reps/r" + std::to_string(i) + ".rep");
    }
    from.Entry(5).GameType = 3;
    for (int s = 0; s < 4; ++s) {
        from.Entry(5).Winners[static_cast<unsigned>(s)] = {"W" + std::to_string(s), kTerran};
        from.Entry(5).Losers[static_cast<unsigned>(s)] = {"L" + std::to_string(s), kZerg};
    }
    from.Entry(9).Platform = {false, "SOACraft"};
    from.Entry(9).Comments = "gg wp";
    from.Entry(9).Length = Time(1, 2, 3);
    const std::string text = EntryFileText("/share/list.rif", from, {2, 5, 9}, P, kFormats);

    Catalogue to;
    to.AppendEntry().Map = "already there";
    EXPECT_EQ(ImportEntryText(text, "/share/list.rif", to, P, kFormats), 3u);
    ASSERT_EQ(to.size(), 4u);
    EXPECT_EQ(to.Entry(0).Map, "already there");
    EXPECT_EQ(to.Entry(1), from.Entry(2));
    EXPECT_EQ(to.Entry(2), from.Entry(5));
    EXPECT_EQ(to.Entry(3), from.Entry(9));

    // Nothing is compared with what is there: the same file twice gives every entry twice.
    ImportEntryText(text, "/share/list.rif", to, P, kFormats);
    // After two imports the catalogue holds 1 + 3 + 3 rows.
    ASSERT_EQ(to.size(), 7u);
    EXPECT_EQ(to.Entry(4), from.Entry(2));
}

TEST(ImportEntries, SectionNamesAreNotInterpreted) {
    // Sections [9], [2] and [5] become rows 0, 1 and 2: their names are not used as positions.
    Catalogue c;
    ImportEntryText("[9]\nMap=nine\n[2]\nMap=two\n[5]\nMap=five\n", "/l.rif", c, P, kFormats);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c.Entry(0).Map + c.Entry(1).Map + c.Entry(2).Map, "ninetwofive");
}

// The replay's name on the way out and back in, for entry files kept beside their replays and
// then moved or copied elsewhere, on Windows and on Linux.
TEST(EntryFileNames, TravelWithTheEntryFile) {
    // exportedTo and replay are the list written and the replay's path, stored is the FileName
    // expected in the text, and importedFrom and imported are the list read back and the path it
    // must resolve to.
    struct Case {
        PathStyle style;
        const char* exportedTo;
        const char* replay;
        const char* stored;
        const char* importedFrom;
        const char* imported;
    };
    const Case cases[] = {
        {W, R"(D:\Share\list.rif)", R"(D:\Share\game.rep)", "game.rep", R"(E:\Copy\list.rif)",
         R"(E:\Copy\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(D:\Share\Reps\game.rep)", R"(Reps\game.rep)",
         R"(E:\Copy\list.rif)", R"(E:\Copy\Reps\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(D:\Games\game.rep)", R"(..\Games\game.rep)",
         R"(E:\Copy\list.rif)", R"(E:\Games\game.rep)"},
        {W, R"(D:\Share\list.rif)", R"(E:\game.rep)", R"(E:\game.rep)", R"(F:\Far\list.rif)",
         R"(E:\game.rep)"},
        {P, "/home/a/share/list.rif", "/home/a/share/game.rep", "game.rep", "/media/copy/list.rif",
         "/media/copy/game.rep"},
        {P, "/home/a/share/list.rif", "/home/a/share/Reps/game.rep", R"(Reps\game.rep)",
         "/media/copy/list.rif", "/media/copy/Reps/game.rep"},
        {P, "/home/a/share/list.rif", "/home/a/games/game.rep", R"(..\games\game.rep)",
         "/media/copy/list.rif", "/media/games/game.rep"},
        // A Windows entry file read on Linux: "\" separates, a drive path stays as it is.
        {W, R"(D:\Share\list.rif)", R"(D:\Share\Reps\game.rep)", R"(Reps\game.rep)",
         "/home/b/in/list.rif", "/home/b/in/Reps/game.rep"},
        {W, R"(D:\Share\list.rif)", R"(E:\game.rep)", R"(E:\game.rep)", "/home/b/in/list.rif",
         R"(E:\game.rep)"},
        // Nothing to resolve: an entry without a file name stays without one.
        {P, "/home/a/share/list.rif", "", "", "/media/copy/list.rif", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.exportedTo) + " " + k.replay + " -> " + k.importedFrom);
        Catalogue from;
        from.AppendEntry() = ExampleEntry(k.replay);
        const std::string text = EntryFileText(k.exportedTo, from, {0}, k.style, kFormats);
        EXPECT_NE(text.find("\r\nFileName=" + std::string(k.stored) + "\r\n"), std::string::npos);
        // The import side takes its rules from its own path, so a list written with Windows rules
        // is read with Posix ones.
        const PathStyle importStyle = k.importedFrom[0] == '/' ? P : W;
        Catalogue to;
        ImportEntryText(text, k.importedFrom, to, importStyle, kFormats);
        ASSERT_EQ(to.size(), 1u);
        EXPECT_EQ(to.Entry(0).FileName, k.imported);
    }
}

// Damaged or hostile entry files: every one imports without harm, as far as it can be read.
TEST(ImportEntries, BrokenTextReadsAsFarAsItCan) {
    // A 10 MB value, to check that a line that long is read whole and the key after it still
    // applies.
    const std::string longValue(10 * 1024 * 1024, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::size_t rows;
        std::function<void(const Catalogue&)> check;
    };
    const Case cases[] = {
        {"text before the first section and lines without =",
         "junk=1\nno equals sign\n[0]\nrubbish\nMap=Jungle\n", 1,
         [](const Catalogue& c) { EXPECT_EQ(c.Entry(0).Map, "Jungle"); }},
        {"LF only, mixed line ends, no final line end", "[0]\nMap=a\r\n[1]\r\nMap=b\n[2]\nMap=c", 3,
         [](const Catalogue& c) {
             EXPECT_EQ(c.Entry(0).Map + c.Entry(1).Map + c.Entry(2).Map, "abc");
         }},
        {"a CR alone ends a line, as old editors write them", "[0]\rMap=a\r[1]\rMap=b\r", 2,
         [](const Catalogue& c) { EXPECT_EQ(c.Entry(0).Map + c.Entry(1).Map, "ab"); }},
        {"NUL bytes are bytes", std::string("[0]\nMap=a\0b\nRating=3\n", 21), 1,
         [](const Catalogue& c) {
             EXPECT_EQ(c.Entry(0).Map, std::string("a\0b", 3));
             EXPECT_EQ(c.Entry(0).Rating, 3);
         }},
        {"empty and repeated section names each give an entry of their own",
         "[]\nMap=e\n[3]\nMap=x\n[3]\nRating=4\n", 3,
         [](const Catalogue& c) {
             // Keys apply to the latest section: the second [3] starts a new entry, so Rating=4
             // lands in row 2 while row 1 keeps 0.
             EXPECT_EQ(c.Entry(0).Map, "e");
             EXPECT_EQ(c.Entry(1).Rating, 0);
             EXPECT_EQ(c.Entry(2).Map, "");
             EXPECT_EQ(c.Entry(2).Rating, 4);
         }},
        {"numbers overflowing 32 bits read as their defaults",
         "[0]\nFileSize=4294967296\nRating=-2147483649\nGameType=99999999999999999999\n"
         "Win1R=257\nBroodwar=18446744073709551616\n",
         1,
         [](const Catalogue& c) {
             // Each number out of range leaves its default: 0 for size, rating and game type, race
             // 1 for Win1R=257, and Broodwar true for a flag past 64 bits.
             EXPECT_EQ(c.Entry(0).FileSize, 0);
             EXPECT_EQ(c.Entry(0).Rating, 0);
             EXPECT_EQ(c.Entry(0).GameType, 0);
             EXPECT_EQ(c.Entry(0).Winners[0].Race, 1);
             EXPECT_TRUE(c.Entry(0).Platform.Broodwar);
         }},
        {"a game type far outside the table uses all four slots",
         "[0]\nGameType=2147483647\nLos4N=d\n", 1,
         [](const Catalogue& c) { EXPECT_EQ(c.Entry(0).Losers[3].Name, "d"); }},
        {"paths climbing above the root stop there",
         "[0]\nFileName=..\\..\\..\\..\\..\\etc\\passwd\n[1]\nFileName=../../x/../../y.rep\n", 2,
         [](const Catalogue& c) {
             // Names resolve against /a/b, and climbs stop at /: five .. steps give /etc/passwd,
             // and ../../x/../../y.rep gives /y.rep.
             EXPECT_EQ(c.Entry(0).FileName, "/etc/passwd");
             EXPECT_EQ(c.Entry(1).FileName, "/y.rep");
         }},
        {"a 10 MB line", "[0]\nComments=" + longValue + "\nMap=after\n", 1,
         [&](const Catalogue& c) {
             EXPECT_EQ(c.Entry(0).Comments.size(), longValue.size());
             EXPECT_EQ(c.Entry(0).Map, "after");
         }},
        {"a catalogue file: its special sections become entries of defaults",
         "[\xA9Versions\xA9]\r\nClassic=D:\\SC|D:\\sc.reg\r\n[\xA9Settings\xA9]\r\nCW0=143\r\n"
         "StartColor=16758832\r\n[0]\r\nFileName=D:\\Replays\\final.rep\r\nRating=7\r\n",
         3,
         [](const Catalogue& c) {
             // Both special sections give an entry of import defaults: a default entry with a
             // Broodwar 1.08b platform.
             TReplayEntry defaults;
             defaults.Platform = {true, "1.08b"};
             EXPECT_EQ(c.Entry(0), defaults);
             EXPECT_EQ(c.Entry(1), defaults);
             EXPECT_EQ(c.Entry(2).FileName, "D:\\Replays\\final.rep");
             EXPECT_EQ(c.Entry(2).Rating, 7);
         }},
        {"no section at all", "Map=x\n\n", 0, [](const Catalogue&) {}},
    };
    // Each case imports into an empty catalogue against /a/b/list.rif; the count returned must
    // match the rows kept.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogue c;
        EXPECT_EQ(ImportEntryText(k.text, "/a/b/list.rif", c, P, kFormats), k.rows);
        ASSERT_EQ(c.size(), k.rows);
        k.check(c);
    }
}

#ifndef _WIN32  // POSIX paths
TEST(ImportEntries, OnlyReadsTheChosenFile) {
    // The import resolves names without touching the disk: the six-level climb ends at / and gives
    // /tmp/x.rep, new\y.rep resolves under in, and the listing does not change.
    test::TempFolder folder;
    const fs::path path = folder.path() / "in" / "list.rif";
    fs::create_directories(path.parent_path());
    WriteFile(path, "[0]\nFileName=..\\..\\..\\..\\..\\..\\tmp\\x.rep\n[1]\nFileName=new\\y.rep\n");
    const auto before = Listing(folder.path());
    Catalogue c;
    EXPECT_EQ(ImportEntries(path.string(), c, P, kFormats).Added, 2u);
    EXPECT_EQ(c.Entry(0).FileName, "/tmp/x.rep");
    EXPECT_EQ(c.Entry(1).FileName, (path.parent_path() / "new" / "y.rep").string());
    EXPECT_EQ(Listing(folder.path()), before);
}
#endif

TEST(ImportEntries, MissingFileAddsNothingAndUnreadableOneIsAReadError) {
    // A missing file is not an error and adds nothing; a folder in its place throws ReadError;
    // neither changes the catalogue.
    test::TempFolder folder;
    Catalogue c;
    EXPECT_EQ(ImportEntries((folder.path() / "gone.rif").string(), c, P, kFormats).Added, 0u);
    fs::create_directory(folder.path() / "folder.rif");
    EXPECT_THROW(ImportEntries((folder.path() / "folder.rif").string(), c, P, kFormats), ReadError);
    EXPECT_TRUE(c.empty());
}

}  // namespace
}  // namespace tallowin
