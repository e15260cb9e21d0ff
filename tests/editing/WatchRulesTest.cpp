/*
 * Tests the pure rules behind watching replay folders. WalkOrderBefore must sort paths into the
 * order a bulk add walks them. JudgeFile decides from two looks at a file whether it is ready to
 * read. GameCopyName, Matchup and FreeName name a kept copy of a game. SameRecordedGame tells
 * whether two recordings are one game, and the two text helpers word the messages shown after a
 * watch.
 */
#include "editing/WatchRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tallowin {
namespace {

TEST(WatchOrder, FollowsTheBulkAddWalk) {
    // As a bulk add of /r with subfolders lists them: a folder's files, case folded, then its
    // subfolders depth first.
    const std::vector<std::string> walk = {
        "/r/A.REP", "/r/b.rep", "/r/B_x.rep", "/r/c.rep", "/r/a/z.rep", "/r/a/deep/y.rep",
        "/r/Sub/a.rep", "/r/sub2/a.rep",
    };
    // Reversing the walk and swapping two entries gives std::sort a scrambled input, so the
    // comparator alone must rebuild the walk.
    std::vector<std::string> shuffled(walk.rbegin(), walk.rend());
    std::swap(shuffled[1], shuffled[5]);
    std::sort(shuffled.begin(), shuffled.end(), WalkOrderBefore);
    EXPECT_EQ(shuffled, walk);
    // Equal paths compare false both ways, as std::sort requires of a comparator.
    EXPECT_FALSE(WalkOrderBefore("/r/a.rep", "/r/a.rep"));
    // "a" and "A" keep a fixed order: capitals first, byte by byte.
    EXPECT_TRUE(WalkOrderBefore("/r/A.rep", "/r/a.rep"));
}

TEST(WatchReadiness, AFileIsCompleteOnceItHasRestedForTheQuietTime) {
    // Times are in nanoseconds, so kMs is one millisecond.
    constexpr std::int64_t kMs = 1'000'000;
    constexpr std::int64_t now = 1'000'000 * kMs;
    // The file exists, holds 100 bytes and was last written 50 ms before now.
    const FileState written{true, 100, now - 50 * kMs};
    const struct {
        const char* what;
        std::optional<FileState> before;
        FileState state;
        Readiness::Kind expected;
        int waitMs;
    } cases[] = {
        {"written 50 ms ago", std::nullopt, written, Readiness::Kind::Wait, 201},
        {"written 250 ms ago", std::nullopt, {true, 100, now - 250 * kMs}, Readiness::Kind::Ready, 0},
        {"unchanged since the last look", written, written, Readiness::Kind::Ready, 0},
        {"grown since the last look", FileState{true, 50, now - 60 * kMs}, written,
         Readiness::Kind::Wait, 201},
        {"dated in the future", std::nullopt, {true, 100, now + 5000 * kMs}, Readiness::Kind::Wait,
         251},
        {"empty", std::nullopt, {true, 0, now - 9000 * kMs}, Readiness::Kind::WaitForWrite, 0},
        {"removed", written, {}, Readiness::Kind::Gone, 0},
    };
    for (const auto& c : cases) {
        const Readiness r = JudgeFile(c.before, c.state, now, 250);
        EXPECT_EQ(r.What, c.expected) << c.what;
        // WaitMs is checked only for Wait, the one kind whose wait the cases fix.
        if (c.expected == Readiness::Kind::Wait) {
            EXPECT_EQ(r.WaitMs, c.waitMs) << c.what;
        }
    }
}

TEST(GameCopies, NamesTellWhenWhoAndWhere) {
    // tm_year counts from 1900 and tm_mon from 0, so this is 13 December 2026 at 21:30:59. The
    // name keeps hours and minutes only.
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 13;
    start.tm_hour = 21;
    start.tm_min = 30;
    start.tm_sec = 59;
    const struct {
        std::string matchup, map, expected;
    } cases[] = {
        {"TvZ", "Fighting Spirit", "2026-12-13 2130 TvZ Fighting Spirit.rep"},
        {"", "", "2026-12-13 2130.rep"},
        {"PvT", "", "2026-12-13 2130 PvT.rep"},
        // What some file system refuses becomes "_"; a name may not end in a dot or blank.
        {"ZvZ", "<Blue>: Storm/2 \"v?\" |*\\", "2026-12-13 2130 ZvZ _Blue__ Storm_2 _v__ ___.rep"},
        {"TvT", "Map\tname...", "2026-12-13 2130 TvT Map_name.rep"},
        {"PvP", "\xED\x8C\x8C\xEC\x9D\xB4\xED\x84\xB0", "2026-12-13 2130 PvP \xED\x8C\x8C\xEC\x9D\xB4\xED\x84\xB0.rep"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameCopyName(start, c.matchup, c.map), c.expected);

    // A very long map name is cut, never inside a UTF-8 character.
    std::string longMap;
    // 150 two-byte characters make a 300-byte map name, longer than the name may get.
    for (int i = 0; i < 150; ++i) longMap += "\xC3\xA9";
    const std::string name = GameCopyName(start, "TvZ", longMap);
    EXPECT_LE(name.size(), 204u);
    // The name still ends in a whole é before ".rep", so the cut fell between characters.
    EXPECT_EQ(name.substr(name.size() - 6), "\xC3\xA9.rep");
}

TEST(GameCopies, MatchupsListEachTeamsRaces) {
    // By these cases 0 is P, 1 T, 2 Z and 6 X, and each team's races are joined with "v".
    EXPECT_EQ(Matchup({{1}, {2}}), "TvZ");
    EXPECT_EQ(Matchup({{1, 2}, {0, 2}}), "TZvPZ");
    EXPECT_EQ(Matchup({{0}, {1}, {2}}), "PvTvZ");
    // An empty team adds nothing, not even a "v".
    EXPECT_EQ(Matchup({{6}, {}, {0}}), "XvP");
    EXPECT_EQ(Matchup({}), "");
}

TEST(GameCopies, ATakenNameGetsTheNextFreeNumber) {
    // "g (2).rep" is already taken, so the next free name for "g.rep" is "g (3).rep".
    std::set<std::string> taken = {"g.rep", "g (2).rep"};
    const auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(FreeName("h.rep", isTaken), "h.rep");
    EXPECT_EQ(FreeName("g.rep", isTaken), "g (3).rep");
}

TEST(GameCopies, TheSameGameHasTheSameIdentityOrElseTheSameSizeAndStart) {
    // A shared identity makes the same game even when the second values differ; a different
    // identity rules it out.
    EXPECT_EQ(SameRecordedGame({100, 5u, "game"}, {101, 6u, "game"}), SameGameAnswer::Yes);
    EXPECT_EQ(SameRecordedGame({100, 5u, "game"}, {100, 5u, "other"}), SameGameAnswer::No);
    // When one side has no identity, the first two values decide alone.
    EXPECT_EQ(SameRecordedGame({100, 5u, "game"}, {100, 5u}), SameGameAnswer::Yes);
    EXPECT_EQ(SameRecordedGame({100, 5u}, {100, 5u}), SameGameAnswer::Yes);
    EXPECT_EQ(SameRecordedGame({100, 5u}, {100, 6u}), SameGameAnswer::No);
    EXPECT_EQ(SameRecordedGame({100, 5u}, {101, 5u}), SameGameAnswer::No);
    // An unknown second value on only one side means a different game. When it is unknown on both
    // sides, only the bytes can tell.
    EXPECT_EQ(SameRecordedGame({100, 5u}, {100, std::nullopt}), SameGameAnswer::No);
    EXPECT_EQ(SameRecordedGame({100, std::nullopt}, {100, std::nullopt}),
              SameGameAnswer::SameBytesDecide);
}

TEST(WatchMessages, SayWhatWasAdded) {
    // The second argument counts the added files whose game facts could not be read. Paths are
    // shown by their file names.
    EXPECT_EQ(AddedReplaysText({"/r/a.rep"}, 0), "Added 1 new replay: a.rep");
    EXPECT_EQ(AddedReplaysText({"/r/a.rep"}, 1),
              "Added 1 new replay: a.rep (its game facts could not be read)");
    EXPECT_EQ(AddedReplaysText({"/r/a.rep", "/r/s/b.rep"}, 0), "Added 2 new replays: a.rep, b.rep");
    // At most three names are listed; the other 2 of the 5 are only counted.
    EXPECT_EQ(AddedReplaysText({"/a.rep", "/b.rep", "/c.rep", "/d.rep", "/e.rep"}, 2),
              "Added 5 new replays: a.rep, b.rep, c.rep and 2 more (the game facts of 2 could not "
              "be read)");
    EXPECT_EQ(AddedReplaysText({}, 0), "");
    EXPECT_EQ(WatchLimitText(8192, 9000),
              "Too many folders to watch: the system allows 8192 watches and the watched folders "
              "need 9000; the rest are not watched");
}

}  // namespace
}  // namespace tallowin
