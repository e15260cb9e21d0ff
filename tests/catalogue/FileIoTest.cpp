#include "catalogue/FileIo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue/IniSyntax.h"
#include "platform/AtomicFileWriter.h"
#include "support/FailingWriter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

using test::FolderListing;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

std::vector<std::string> Lines(const std::string& path) {
    LineReader reader(path);
    std::vector<std::string> out;
    std::string_view line;
    while (reader.Next(line)) out.emplace_back(line);
    return out;
}

TEST(LineReader, SplitsAtEveryLineEnd) {
    TempFolder dir;
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(600 * 1024, 'x');  // longer than the reader's buffer
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\r\n\r\n\nb\r", {"a", "", "", "b"}},
        {"lone\rcr\n", {"lone", "cr"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\r\r\nb\n\rc\r\r", {"a", "", "b", "", "c", ""}},
        {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8)}},
        {"", {}},
        {"s\n" + longLine + "\r\nt", {"s", longLine, "t"}},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "f";
        WriteFile(path, c.bytes);
        EXPECT_EQ(Lines(path), c.lines) << c.bytes.substr(0, 20);
    }
}

// Lines of every length up to a few blocks, ended by each kind of line end, over more than two
// of the reader's buffers: ends fall on and across every boundary where the reader looks for
// them, a CR LF split between two reads among them.
TEST(LineReader, SplitsLongFilesOfMixedLineEndsAsAnyOneLineWouldSplit) {
    TempFolder dir;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::mt19937 random(11);
    std::string bytes;
    while (bytes.size() < 700 * 1024) {
        std::string line(random() % 200, 'a');
        for (char& c : line) c = static_cast<char>('a' + random() % 26);
        bytes += line;
        bytes += ends[random() % 3];
    }
    // A CR LF across the end of the first read; the padding lengthens the line it ends.
    const std::size_t firstRead = 256 * 1024;
    const std::size_t split = bytes.rfind("\r\n", firstRead - 2);
    const std::string pad(firstRead - 1 - split, 'p');
    bytes.insert(split, pad);
    ASSERT_EQ(bytes.substr(firstRead - 1, 2), "\r\n");
    const std::string path = dir / "f";
    WriteFile(path, bytes);
    // What any one line would read as: split at each CR LF, LF or lone CR.
    std::vector<std::string> expected;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            current += bytes[i];
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        expected.push_back(current);
        current.clear();
    }
    EXPECT_EQ(Lines(path), expected);
}

TEST(LineReader, SkipsToLinesThatStartWithAByte) {
    TempFolder dir;
    const std::string path = dir / "f";
    const std::string filler(300 * 1024, 'x');  // pushes later lines past the first buffer
    WriteFile(path, "a[b\n [one]\r\nk=[v]\n" + filler + "[\n" + filler + "\n\t[two\r[x\nlast");
    LineReader reader(path);
    std::vector<std::string> found;
    std::string_view line;
    while (reader.SkipTo('[', IsIniBlank) && reader.Next(line)) found.emplace_back(line);
    EXPECT_EQ(found, (std::vector<std::string>{" [one]", "\t[two", "[x"}));
    // The reader goes on from where it stopped.
    LineReader mixed(path);
    ASSERT_TRUE(mixed.SkipTo('[', IsIniBlank) && mixed.Next(line));
    ASSERT_TRUE(mixed.Next(line));
    EXPECT_EQ(line, "k=[v]");
    EXPECT_EQ(mixed.RawLine(), "k=[v]\n");
}

#ifndef _WIN32  // Windows renames no file over an open one
TEST(LineReader, RewindReadsTheSameOpenFileAgain) {
    TempFolder dir;
    const std::string path = dir / "f";
    WriteFile(path, "one\ntwo\n");
    LineReader reader(path);
    std::string_view line;
    while (reader.Next(line)) {
    }
    // A save by another copy replaces the file by renaming; this reader keeps the old one.
    WriteFile(dir / "g", "other\n");
    std::filesystem::rename(dir / "g", path);
    reader.Rewind();
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "one");
}
#endif

TEST(ReadWholeFile, MissingIsNothingButUnreadableIsAnError) {
    TempFolder dir;
    EXPECT_FALSE(ReadWholeFile(dir / "missing"));
    EXPECT_FALSE(LineReader(dir / "missing").Exists());
    // A folder exists but cannot be read as a file, whoever runs the test.
    EXPECT_THROW(ReadWholeFile(dir.path().string()), ReadError);
    EXPECT_THROW(Lines(dir.path().string()), ReadError);
    WriteFile(dir / "f", std::string("\xA9\0\xFF", 3));
    EXPECT_EQ(ReadWholeFile(dir / "f"), std::string("\xA9\0\xFF", 3));
}

class AtomicWriter : public ::testing::Test {
protected:
    TempFolder dir;
    AtomicFileWriter& writer = platform::SystemFileWriter();
};

TEST_F(AtomicWriter, CreatesAndReplacesLeavingNothingElseBehind) {
    const std::string path = dir / "Replays.dat";
    writer.Replace(path, "first");
    writer.Replace(path, std::string("second\r\n\xA9", 9));
    EXPECT_EQ(ReadFile(path), std::string("second\r\n\xA9", 9));
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
}

#ifndef _WIN32  // POSIX permissions and links
TEST_F(AtomicWriter, KeepsPermissionsAndFollowsSymbolicLinks) {
    namespace fs = std::filesystem;
    const std::string real = dir / "real.dat";
    WriteFile(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string link = dir / "Replays.dat";
    fs::create_symlink(real, link);
    writer.Replace(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

// Each way to fail must name the full path and leave the old file (or its absence) as it was.
TEST_F(AtomicWriter, FailuresReportTheFullPathAndChangeNothing) {
    const std::string blocker = dir / "plain-file";
    WriteFile(blocker, "I am a file");
    const std::string underFile = blocker + "/Replays.dat";  // fails for root too
    try {
        writer.Replace(underFile, "x");
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + underFile).c_str());
    }
    EXPECT_EQ(ReadFile(blocker), "I am a file");

    // A folder where the file should be: the rename fails after the data was written.
    const std::string folder = dir / "Replays.dat";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/inside", "kept");
    EXPECT_THROW(writer.Replace(folder, "x"), WriteError);
    EXPECT_EQ(ReadFile(folder + "/inside"), "kept");
    EXPECT_EQ(FolderListing(dir.path()), (std::vector<std::string>{"Replays.dat", "plain-file"}));
}

TEST_F(AtomicWriter, APieceThatFailsHalfwayLeavesTheOldFile) {
    const std::string path = dir / "Replays.dat";
    WriteFile(path, "old");
    EXPECT_THROW(writer.ReplaceWith(path,
                                    [](ByteSink& sink) {
                                        sink.Write("half of the ");
                                        throw std::runtime_error("out of memory");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
    writer.ReplaceWith(path, [](ByteSink& sink) {
        sink.Write("in ");
        sink.Write("pieces");
    });
    EXPECT_EQ(ReadFile(path), "in pieces");
}

#ifndef _WIN32  // the POSIX writer: its failing device and its temporary names
// A device that fails after any number of bytes: the old file stays and the temporary file
// goes, whoever runs the test (root writes into read-only folders).
TEST_F(AtomicWriter, AWriteFailingAfterAnyNumberOfBytesLeavesTheOldFile) {
    const std::string path = dir / "Replays.dat";
    WriteFile(path, "old");
    const std::string content(100000, 'n');
    for (const std::size_t budget : {0, 1, 4095, 99999}) {
        test::FailingWriter failing(budget);
        try {
            failing.Replace(path, content);
            ADD_FAILURE() << "no error after " << budget;
        } catch (const WriteError& e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
        }
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(FolderListing(dir.path()), std::vector<std::string>{"Replays.dat"});
    }
    test::FailingWriter enough(100000);
    enough.Replace(path, content);
    EXPECT_EQ(ReadFile(path), content);
}

TEST(AtomicWriterNames, RecogniseOnlyTheWritersOwnTemporaryFiles) {
    long pid = 0;
    EXPECT_TRUE(platform::IsTemporaryOf(".Replays.dat.123.0.tmp", "Replays.dat", pid));
    EXPECT_EQ(pid, 123);
    for (const char* name : {"Replays.dat", ".Replays.dat.123.tmp", ".Replays.dat.123.0.tmp~",
                             ".Replays.dat.12a.0.tmp", ".Replays.dat.123.0.0.tmp",
                             ".Replays.dat.0.0.tmp", ".replays.dat.123.0.tmp", "..123.0.tmp",
                             ".Replays.dat..0.tmp", ".Replays.dat.123..tmp"}) {
        EXPECT_FALSE(platform::IsTemporaryOf(name, "Replays.dat", pid)) << name;
    }
}
#endif

}  // namespace
}  // namespace tallowin
