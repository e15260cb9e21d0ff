/*
 * Checks the pure rules behind Watch replay. It covers whole-word matching of a version text
 * inside version names, the choice of version from that text, the replay's format and the user's
 * marks, the cleaning of the copy's file name, and the record that tells the program's own copies
 * from the user's files. None of these needs a window.
 */
#include "starcraft/WatchReplayRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallowin {
namespace {

TEST(WatchReplayRules, AVersionTextStandsInANameOnlyAsAWholeWord) {
    const struct {
        const char* text;
        const char* word;
        bool found;
    } cases[] = {
        {"Ladder 1.16.1", "1.16.1", true},
        {"1.16.1", "1.16.1", true},
        {"LAN 1.16.10", "1.16.1", false},
        {"v1.16.1", "1.16.1", false},
        {"11.16.1", "1.16.1", false},
        {"1.16.1.2", "1.16.1", false},
        {"Old (1.16.1), LAN", "1.16.1", true},
        {"Patch 1.16.1.", "1.16.1", true},  // a full stop ending the name
        {"SC 1.08B", "1.08b", true},
        {"1.08 alpha", "1.08", true},
        {"1.08b", "1.08", false},
        {"Remastered 1.23.0", "remastered", true},
        {"", "1.08", false},
        {"1.08", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsWholeWord(c.text, c.word), c.found) << c.text << " / " << c.word;
}

TEST(WatchReplayRules, TheNameDecidesThenTheMarkOfTheFormatElseTheUserIsAsked) {
    using Kind = WatchVersionChoice::Kind;
    const std::vector<std::string> versions = {"Ladder 1.16.1", "LAN 1.16.10", "BW 1.18",
                                               "Remastered"};
    // Marks name versions case-blind. "Gone" names no listed version, so its format can never pick
    // one.
    const std::vector<VersionFormatMark> marks = {{"ladder 1.16.1", ReplayFormat::Before118},
                                                  {"Remastered", ReplayFormat::From121},
                                                  {"Gone", ReplayFormat::From118To120}};
    const struct {
        const char* text;
        ReplayFormat format;
        std::vector<std::string> versions;
        WatchVersionChoice choice;
    } cases[] = {
        {"1.16.1", ReplayFormat::From121, versions, {Kind::Version, 0}},  // the name wins
        {"1.16.10", ReplayFormat::Unknown, versions, {Kind::Version, 1}},
        {"1.08b", ReplayFormat::Before118, versions, {Kind::Version, 0}},  // marks match case-blind
        {"", ReplayFormat::From121, versions, {Kind::Version, 3}},
        {"", ReplayFormat::From118To120, versions, {Kind::Ask, 0}},  // marked only for a gone one
        {"", ReplayFormat::Unknown, versions, {Kind::Ask, 0}},
        {"1.16", ReplayFormat::Unknown, versions, {Kind::Ask, 0}},
        {"1.16.1", ReplayFormat::Before118, {}, {Kind::Installed, 0}},
    };
    for (const auto& c : cases) {
        const WatchVersionChoice choice = ChooseWatchVersion(c.text, c.format, c.versions, marks);
        EXPECT_EQ(choice.Choice, c.choice.Choice) << c.text;
        // The index only matters when a version was chosen.
        if (c.choice.Choice == Kind::Version) {
            EXPECT_EQ(choice.Index, c.choice.Index) << c.text;
        }
    }
}

// Surrounding blanks are trimmed, and path separators and colons become underscores. ".rep" is
// appended unless the name already ends in it case-blind. An empty name, a name of blanks or a
// name of dots falls back to "!Watch.rep".
TEST(WatchReplayRules, TheCopyNameIsAFileNameEndingInRep) {
    EXPECT_EQ(WatchCopyName(""), "!Watch.rep");
    EXPECT_EQ(WatchCopyName("   "), "!Watch.rep");
    EXPECT_EQ(WatchCopyName(" Watch me "), "Watch me.rep");
    EXPECT_EQ(WatchCopyName("a/b:c"), "a_b_c.rep");
    EXPECT_EQ(WatchCopyName("Now.REP"), "Now.REP");
    EXPECT_EQ(WatchCopyName("..."), "!Watch.rep");
}

TEST(WatchReplayRules, AnOwnCopyIsKnownByItsPathSizeAndDigestTogether) {
    const std::string bytes = "replay bytes";
    std::vector<WrittenCopy> written =
        WithCopy({}, {"/sc/Maps/Replays/!Watch.rep", bytes.size(), ContentDigest(bytes)});
    EXPECT_TRUE(IsOwnCopy("/sc/Maps/Replays/!Watch.rep", bytes, written));
    EXPECT_FALSE(IsOwnCopy("/sc/Maps/Replays/!Watch (2).rep", bytes, written));
    EXPECT_FALSE(IsOwnCopy("/sc/Maps/Replays/!Watch.rep", "replay bytez", written));  // same size
    EXPECT_FALSE(IsOwnCopy("/sc/Maps/Replays/!Watch.rep", "replay bytes!", written));

    // A later copy to the same path takes the place of the earlier record.
    written = WithCopy(written, {"/sc/Maps/Replays/!Watch.rep", 3, ContentDigest("new")});
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(IsOwnCopy("/sc/Maps/Replays/!Watch.rep", "new", written));
    EXPECT_FALSE(IsOwnCopy("/sc/Maps/Replays/!Watch.rep", bytes, written));
    EXPECT_EQ(ContentDigest(""), "cbf29ce484222325");  // FNV-1a's offset basis
}

}  // namespace
}  // namespace tallowin
