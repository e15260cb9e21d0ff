#include "catalogue/IniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

std::vector<std::string> Keys(const IniFile& ini, std::size_t index) {
    std::vector<std::string> out;
    ini.ForEachKey(index, [&](std::string_view k, std::string_view v) {
        out.push_back(std::string(k) + "=" + std::string(v));
    });
    return out;
}

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCaseOfAToZ) {
    const IniFile ini(
        "[\xA9Settings\xA9]\r\nCW0=143\r\n[Entry]\nFileName= 'C:\\x.rep' \nrating=7\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"\xA9Settings\xA9", "Entry"}));
    EXPECT_EQ(ini.ReadInteger("\xA9settings\xA9", "cw0", 0), 143);
    EXPECT_EQ(ini.ReadString("ENTRY", "FILENAME", ""), "C:\\x.rep");
    EXPECT_EQ(ini.ReadInteger("entry", "Rating", 0), 7);
    EXPECT_EQ(ini.ReadString("entry", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "Rating", "dflt"), "dflt");
    // Only a to z fold: the byte 0xA9 and letters beyond ASCII are compared as they are.
    EXPECT_EQ(ini.ReadInteger("\xA9SETTINGS\xAA", "cw0", 0), 0);
    const IniFile accented("[\xE9t\xE9]\nk=1\n");
    EXPECT_EQ(accented.ReadInteger("\xE9T\xE9", "k", 0), 1);
    EXPECT_EQ(accented.ReadInteger("\xC9T\xC9", "k", 0), 0);
}

TEST(IniFile, KeepsLongValuesWhole) {
    const std::string comment(10000, 'c');
    const std::string huge(10 * 1024 * 1024, 'h');
    const IniFile ini("[a]\r\nComments=" + comment + "\r\nHuge=" + huge + "\r\n");
    EXPECT_EQ(ini.ReadString("a", "Comments", ""), comment);
    EXPECT_EQ(ini.ReadString("a", "Huge", "").size(), huge.size());
}

TEST(IniFile, WritesReplaceInPlaceAppendToSectionAndAddSectionsAtTheEnd) {
    IniFile ini("; note\r\n[A]\r\nx=1\r\n  Y = 2  \r\nz=3\r\n\r\n[B]\r\nq=1\r\n");
    ini.WriteString("a", "y", "20");   // in place, keeping the stored key's spelling
    ini.WriteString("A", "new", "n");  // after the last line of A, before the blank line
    ini.WriteString("C", "k", "v");    // new section at the end
    ini.WriteString("C", "n", "-12");
    ini.WriteString("C", "b", "1");
    EXPECT_EQ(ini.Text(),
              "; note\r\n[A]\r\nx=1\r\nY=20\r\nz=3\r\nnew=n\r\n\r\n[B]\r\nq=1\r\n[C]\r\nk=v\r\n"
              "n=-12\r\nb=1\r\n");
}

TEST(IniFile, WritesIntoAFileWithoutFinalLineEnd) {
    IniFile a("[A]\nx=1");
    a.WriteString("A", "y", "2");
    EXPECT_EQ(a.Text(), "[A]\nx=1\r\ny=2\r\n");
    IniFile b("[A]");
    b.WriteString("A", "y", "2");
    EXPECT_EQ(b.Text(), "[A]\r\ny=2\r\n");
    IniFile c("junk");
    c.WriteString("S", "k", "v");
    EXPECT_EQ(c.Text(), "junk\r\n[S]\r\nk=v\r\n");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    IniFile ini("[A]\r\na=1\r\n[B]\r\nb=1\r\nnoise\r\nc=2\r\n[A]\r\nd=3\r\n[C]\r\n");
    ini.DeleteKey("b", "B");
    EXPECT_EQ(ini.Text(), "[A]\r\na=1\r\n[B]\r\nnoise\r\nc=2\r\n[A]\r\nd=3\r\n[C]\r\n");
    ini.EraseSection("a");  // every section of that name
    EXPECT_EQ(ini.Text(), "[B]\r\nnoise\r\nc=2\r\n[C]\r\n");
    ini.DeleteKey("B", "missing");
    ini.EraseSection("missing");
    EXPECT_EQ(ini.Text(), "[B]\r\nnoise\r\nc=2\r\n[C]\r\n");
}

TEST(IniFile, RepeatedSectionNamesActAsOneWithoutLosingKeys) {
    IniFile ini("[V]\r\na=1\r\nb=first\r\n[X]\r\n[v]\r\nb=second\r\nc=3\r\n");
    EXPECT_EQ(ini.SectionCount(), 3u);
    EXPECT_EQ(ini.ReadString("V", "b", ""), "first");
    EXPECT_EQ(ini.ReadString("V", "c", ""), "3");
    EXPECT_EQ(Keys(ini, 2), (std::vector<std::string>{"b=second", "c=3"}));
    ini.WriteString("V", "c", "30");  // where a reader finds it: the second section
    ini.WriteString("V", "d", "4");   // new keys go to the first
    EXPECT_EQ(ini.Text(), "[V]\r\na=1\r\nb=first\r\nd=4\r\n[X]\r\n[v]\r\nb=second\r\nc=30\r\n");
    ini.DeleteKey("V", "b");  // gone from both, so no older value resurfaces
    EXPECT_FALSE(ini.Find("V", "b"));
}

TEST(IniFile, RepeatedKeysReadTheFirst) {
    const IniFile ini("[A]\r\nk=1\r\nK=2\r\n");
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
}

TEST(IniFile, LineBreaksInWrittenNamesAndValuesCannotAddLines) {
    IniFile ini;
    ini.WriteString("S", "FileName", "C:\\a.rep\r\n[9]\r\nRating=10");
    ini.WriteString("T\n[U]", "k\nj", "v");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"S", "T [U]"}));
    EXPECT_EQ(ini.ReadString("S", "FileName", ""), "C:\\a.rep  [9]  Rating=10");
    EXPECT_EQ(ini.ReadString("T [U]", "k j", ""), "v");
}

// Old editors and some conversion tools end lines with a CR alone; such a file must not read
// as one long line. Every reader takes CR LF, LF and a lone CR, in any mix.
TEST(IniFile, EveryLineEndSeparatesLines) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        const std::string text = "[A]" + end + "k=1" + end + "[B]" + end + "k=2" + end;
        IniFile ini(text);
        EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(ini.ReadString("B", "k", ""), "2");
        ini.WriteString("A", "n", "x");
        ini.WriteString("A", "k", "3");
        EXPECT_EQ(ini.Text(), "[A]" + end + "k=3" + end + "n=x\r\n[B]" + end + "k=2" + end);
        ini.DeleteKey("B", "k");
        EXPECT_EQ(Keys(ini, 1), std::vector<std::string>{});
    }
    // A CR at the very end, and CR CR LF: a lone CR, then a CR LF ending an empty line.
    IniFile mixed("[A]\r\r\nk=1\n[B]\rk=2\r");
    EXPECT_EQ(Keys(mixed, 0), std::vector<std::string>{"k=1"});
    mixed.WriteString("B", "j", "3");
    EXPECT_EQ(mixed.Text(), "[A]\r\r\nk=1\n[B]\rk=2\rj=3\r\n");
}

TEST(IniFileOnDisk, ReadMissingFileIsEmptyAndUpdatesReplaceTheFile) {
    TempFolder dir;
    const std::string path = dir / "x.ini";
    EXPECT_EQ(IniFile::Read(path).SectionCount(), 0u);
    EXPECT_FALSE(ReadIniValue(path, "S", "k"));

    auto& writer = platform::SystemFileWriter();
    UpdateIniFile(path, writer, [](IniFile& ini) { ini.WriteString("S", "k", "v"); });
    UpdateIniFile(path, writer, [](IniFile& ini) { ini.WriteString("S", "j", "w"); });
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=v\r\nj=w\r\n");
    EXPECT_EQ(ReadIniValue(path, "s", "J"), "w");
    EXPECT_EQ(ReadIniKeyNames(path, "S"), (std::vector<std::string>{"k", "j"}));
}

TEST(IniFileOnDisk, StreamingReadsFollowTheSameRules) {
    TempFolder dir;
    const std::string path = dir / "x.ini";
    WriteFile(path, "k=0\n[V]\nA=1\nb=\"2\"\n[X]\nc=9\n[v]\na=dup\nC=3\n");
    EXPECT_EQ(ReadIniKeyNames(path, "V"), (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(ReadIniValue(path, "V", "a"), "1");
    EXPECT_EQ(ReadIniValue(path, "V", "B"), "2");
    EXPECT_EQ(ReadIniValue(path, "V", "c"), "3");
    EXPECT_FALSE(ReadIniValue(path, "V", "k"));
}

TEST(IniFileOnDisk, StreamingReadsTakeEveryLineEnd) {
    TempFolder dir;
    const std::string path = dir / "x.ini";
    // Lone CRs throughout, one of them the last byte of the file.
    WriteFile(path, "[X]\rA=0\r[V]\rA=1\rb=2\r\n[W]\nc=3\r");
    EXPECT_EQ(ReadIniKeyNames(path, "V"), (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(ReadIniValue(path, "V", "a"), "1");
    EXPECT_EQ(ReadIniValue(path, "W", "c"), "3");
    EXPECT_EQ(ReadIniSectionsText(path, "V"), "[V]\rA=1\rb=2\r\n");
    // Longer than the reader's buffer (256 KiB), with a CR LF across the edge of its first read.
    std::string big = "[V]\r";
    for (int i = 0; big.size() < 200000; ++i) big += "k" + std::to_string(i) + "=v\r\n";
    big += "edge=" + std::string(256 * 1024 - 1 - big.size() - 5, 'x') + "\r\n";
    for (int i = 0; big.size() < 600000; ++i) big += "m" + std::to_string(i) + "=v\n";
    WriteFile(path, big + "[W]\rlast=1\r");
    EXPECT_EQ(ReadIniValue(path, "W", "last"), "1");
    EXPECT_EQ(ReadIniValue(path, "V", "m0"), "v");
    EXPECT_EQ(ReadIniSectionsText(path, "V"), big);
}

TEST(IniFileOnDisk, SectionsTextKeepsTheBytesOfTheChosenSectionsAndThePreamble) {
    TempFolder dir;
    const std::string path = dir / "x.ini";
    WriteFile(path, "pre\r\n\n[0]\nx=1\n [V] \r\nv=1\r\n\r\n[1]\n[v]\nw=2");
    EXPECT_EQ(ReadIniSectionsText(path, "V"), "pre\r\n\n [V] \r\nv=1\r\n\r\n[v]\nw=2");
    EXPECT_EQ(ReadIniSectionsText(dir / "missing", "V"), "");
}

}  // namespace
}  // namespace tallowin
