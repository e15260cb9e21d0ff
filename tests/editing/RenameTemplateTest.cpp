/*
 * Checks the rename logic with no window or real disk: cleaning and numbering of names, template
 * parsing and rendering, the facts taken from a catalogue entry, and the planning of a batch of
 * moves. Rendering tests parse a template and render it against the fixed facts from Facts(), with
 * "unknown" as the fallback for every missing or unusable value. Planning tests give PlanRenames a
 * RenameProbe built by Disk. Its closures answer from in-memory sets of files, locked paths and
 * hard links, so collisions, case rules and shared files can be set up exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/DateTime.h"
#include "editing/PortableNames.h"
#include "editing/RenamePlan.h"
#include "editing/RenameTemplate.h"

namespace tallowin {
namespace {

TEST(PortableNames, NamesBecomeValidOnWindowsAndLinuxAlike) {
    // Reserved device names are matched in the part before the first dot, in any case, and only as
    // whole names: CONSOLE and COM0 pass through, while "LPT1 .txt" with no tail still gets its
    // underscore before ".txt".
    struct Case {
        std::string name, tail, expected;
    } cases[] = {
        {"Flash vs Jaedong", "", "Flash vs Jaedong"},
        {"a\\b/c:d*e?f\"g<h>i|j", "", "a_b_c_d_e_f_g_h_i_j"},
        {std::string("tab\there\x01\x7F", 10), "", "tab_here__"},
        {"ends with dots and blanks. . ", "", "ends with dots and blanks"},
        {"CON", "", "CON_"},
        {"con.rep", ".rep", "con_.rep"},
        {"Com7", "", "Com7_"},
        {"LPT1 .txt", "", "LPT1 _.txt"},
        {"CONSOLE", "", "CONSOLE"},
        {"COM0", "", "COM0"},
        {"..", "", "unknown"},
        {".", "", "unknown"},
        {"", "", "unknown"},
        {".rep", ".rep", "unknown.rep"},
        {"...rep", ".rep", "unknown.rep"},
        {"\xED\x95\x9C\xEA\xB8\x80 map", "", "\xED\x95\x9C\xEA\xB8\x80 map"},  // UTF-8 stays
    };
    for (const Case& c : cases) {
        // The arguments are the name, the fallback used when nothing usable is left, and a tail
        // kept after the cleaned part: "con.rep" with tail ".rep" becomes "con_.rep", and "...rep"
        // leaves only dots, which gives "unknown.rep".
        const PortableName made = MakePortableName(c.name, "unknown", c.tail);
        EXPECT_EQ(made.Text, c.expected) << c.name;
        // Changed must be true exactly when the text differs, so every case checks both outputs.
        EXPECT_EQ(made.Changed, c.expected != c.name) << c.name;
    }
}

TEST(PortableNames, LongNamesAreCutToTheLimitNeverInsideACharacter) {
    // 100 three-byte characters: 300 bytes; with ".rep" 251 bytes are left, which is 83
    // characters and two bytes of the 84th, so 83 characters stay.
    std::string korean;
    for (int i = 0; i < 100; ++i) korean += "\xED\x95\x9C";
    const PortableName made = MakePortableName(korean + ".rep", "x", ".rep");
    // The 249 bytes are 83 whole three-byte characters; with ".rep" added the name takes 253
    // bytes.
    EXPECT_EQ(made.Text, korean.substr(0, 249) + ".rep");
    EXPECT_LE(made.Text.size(), kMaxNameBytes);
    EXPECT_TRUE(made.Changed);

    // A 304-byte name plus " (12)" would exceed the limit, so the base is shortened until base,
    // number and extension fill exactly kMaxNameBytes.
    const std::string numbered = NumberedName(std::string(300, 'a') + ".rep", 12);
    EXPECT_EQ(numbered.size(), kMaxNameBytes);
    EXPECT_TRUE(numbered.ends_with("a (12).rep"));
}

TEST(PortableNames, NumbersGoBeforeTheExtension) {
    // The number goes before the last extension; with no dot, as in "2024", it goes at the end,
    // and a leading dot, as in ".hidden", does not count as an extension.
    EXPECT_EQ(NumberedName("game.rep", 2), "game (2).rep");
    EXPECT_EQ(NumberedName("2024", 3), "2024 (3)");
    EXPECT_EQ(NumberedName(".hidden", 2), ".hidden (2)");
}

TEST(RenameTemplate, BadTemplatesSayWhyAndWhere) {
    struct Case {
        std::string text, reason;
        // Position is a zero-based offset into the text: 7 is where {nope} begins in
        // "{date}/{nope}", and 3 is the stray brace in "map}". An unclosed brace is reported at
        // the first "{", even when a nested one follows. Faults of the whole template are reported
        // at 0.
        std::size_t position;
    } cases[] = {
        {"", "the template is empty", 0},
        {"///", "the template names no file", 0},
        {" / . /", "the template names no file", 0},
        {"{date}/{nope}", "there is no field {nope}", 7},
        {"{map", "the brace is not closed", 0},
        {"{map {date}}", "the brace is not closed", 0},
        {"map}", "a brace closes that was not opened", 3},
        {"{map:yyyy}", "{map} takes no format", 0},
        {"{date:}", "the format of {date} is empty", 0},
    };
    for (const Case& c : cases) {
        RenameTemplate::Error error;
        // Parse reports through the out parameter, and the returned template must also say it is
        // not valid.
        const RenameTemplate parsed = RenameTemplate::Parse(c.text, error);
        EXPECT_FALSE(parsed.Valid()) << c.text;
        EXPECT_EQ(error.Reason, c.reason) << c.text;
        EXPECT_EQ(error.Position, c.position) << c.text;
    }
}

// Fixed facts for rendering: 2024-05-07 21:04:09, Flash (T) over Jaedong (Z) on Fighting Spirit;
// the expected names below follow from these values.
RenameFacts Facts() {
    RenameFacts facts;
    TDateTime date = 0, time = 0;
    EXPECT_TRUE(TryEncodeDate(2024, 5, 7, date));
    EXPECT_TRUE(TryEncodeTime(21, 4, 9, 0, time));
    facts.Start = date + time;
    facts.Winners = {"Flash"};
    facts.Losers = {"Jaedong"};
    facts.WinnerRaces = "T";
    facts.LoserRaces = "Z";
    facts.Map = "Fighting Spirit";
    facts.Type = "1v1";
    facts.Length = "14m03s";
    facts.Rating = "9";
    facts.Version = "1.16.1";
    facts.Original = "LastReplay";
    return facts;
}

std::string Rendered(const std::string& text, const RenameFacts& facts = Facts()) {
    RenameTemplate::Error error;
    const RenameTemplate parsed = RenameTemplate::Parse(text, error);
    EXPECT_TRUE(parsed.Valid()) << text << ": " << error.Reason;
    // Only the path is returned; Render appends ".rep", as every expected value shows.
    return parsed.Render(facts, "unknown").Path;
}

TEST(RenameTemplate, FieldsGiveTheGamesFacts) {
    // {date} alone is yyyy-MM-dd and {time} is HHmm, so 21:04:09 becomes 2104; single-letter codes
    // drop leading zeros, so d.M.yy H-m-s gives 7.5.24 21-4-9. {matchup} joins winner and loser
    // races with v, giving TvZ.
    const std::map<std::string, std::string> cases = {
        {"{date:yyyy}/{matchup}/{date:yyyy-MM-dd HHmm} {players} {map}",
         "2024/TvZ/2024-05-07 2104 Flash vs Jaedong Fighting Spirit.rep"},
        {"{date}_{time}", "2024-05-07_2104.rep"},
        {"{date:d.M.yy H-m-s}", "7.5.24 21-4-9.rep"},
        {"{winners} beat {losers} ({type}, {length}, {rating}, {version}) {original}",
         "Flash beat Jaedong (1v1, 14m03s, 9, 1.16.1) LastReplay.rep"},
        {"replays/{map}/", "replays/Fighting Spirit.rep"},  // a trailing "/" makes no empty name
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Rendered(text), expected) << text;
}

TEST(RenameTemplate, ValuesNeverMakeFoldersEmptyNamesOrLeaveTheBase) {
    RenameFacts facts = Facts();
    facts.Map = "Lost/Temple: 1.16";
    facts.Winners = {"Flash", "Bisu"};
    facts.WinnerRaces = "PT";
    facts.Losers = {};
    facts.LoserRaces = "";
    facts.Version = "";
    // The map's "/" and ":" become "_", so a value never adds a folder level. The empty version
    // and the empty loser races each turn into unknown, and with no losers {players} lists the
    // winners joined by ", ".
    EXPECT_EQ(Rendered("{map}/{version}/{matchup} {players}", facts),
              "Lost_Temple_ 1.16/unknown/unknown Flash, Bisu.rep");
    // ".." parts of the template become unknown too, so "../{map}/../../x" keeps four levels under
    // the base instead of climbing out.
    EXPECT_EQ(Rendered("../{map}/../../x", facts),
              "unknown/Lost_Temple_ 1.16/unknown/unknown/x.rep");
    facts.Start.reset();
    // Without a start time, {date:yyyy} falls back to unknown as its own folder.
    EXPECT_EQ(Rendered("{date:yyyy}/{original}", facts), "unknown/LastReplay.rep");

    RenameTemplate::Error error;
    const RenameTemplate parsed = RenameTemplate::Parse("{map}", error);
    // Adjusted is set when a value had to be changed, here because of the map's slash, and stays
    // false for the plain facts.
    EXPECT_TRUE(parsed.Render(facts, "unknown").Adjusted) << "the preview shows the replacement";
    EXPECT_FALSE(parsed.Render(Facts(), "unknown").Adjusted);
}

TEST(RenameTemplate, FactsOfAnEntry) {
    TReplayEntry entry;
    entry.GameType = 1;  // 2 on 2
    entry.Winners[0] = {"Zed", kZerg};
    entry.Winners[1] = {"Pat", kProtoss};
    entry.Losers[0] = {"Tom", kTerran};
    entry.Losers[1] = {"Tim", kTerran};
    entry.Losers[2] = {"Ignored", kZerg};  // slot 3 is not used in a 2 on 2
    entry.Length = (3600.0 + 2 * 60 + 5) / 86400.0;
    entry.Rating = 7;
    entry.Map = "Python";
    const RenameFacts facts = FactsOfEntry(entry, "rep1");
    // Races are ordered by letter, not by slot: Zerg then Protoss in the winner slots gives PZ.
    EXPECT_EQ(facts.WinnerRaces + "v" + facts.LoserRaces, "PZvTT");
    EXPECT_EQ(facts.Winners, (std::vector<std::string>{"Zed", "Pat"}));
    EXPECT_EQ(facts.Type, "2v2");
    // Length is stored as a fraction of a day: (3600 + 125) / 86400 reads back as 1h02m05s, and 65
    // / 86400 as 1m05s with no hour part.
    EXPECT_EQ(facts.Length, "1h02m05s");
    EXPECT_EQ(facts.Rating, "7");
    EXPECT_FALSE(facts.Start.has_value()) << "no file date";
    entry.Length = 65.0 / 86400.0;
    EXPECT_EQ(FactsOfEntry(entry, "").Length, "1m05s");
}

// A disk of a few files; names are compared as the probe says.
struct Disk {
    std::set<std::string> files;
    std::set<std::string> locked;              // in folders that do not let them go
    std::map<std::string, std::string> links;  // a second name of a file -> its first
    // The probe's closures capture this, so a Disk must outlive every probe it makes.
    RenameProbe Probe(bool caseInsensitive = false) {
        RenameProbe probe;
        probe.CaseInsensitive = caseInsensitive;
        probe.Exists = [this, caseInsensitive](const std::string& path) {
            // A case-insensitive probe finds a path when any file matches it byte by byte after
            // tolower; the cast to unsigned char keeps bytes above 127 valid input for tolower.
            if (!caseInsensitive) return files.count(path) > 0;
            for (const std::string& file : files)
                if (file.size() == path.size() &&
                    std::equal(file.begin(), file.end(), path.begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                    }))
                    return true;
            return false;
        };
        probe.Movable = [this](const std::string& path) { return locked.count(path) == 0; };
        probe.Identity = [this](const std::string& path) {
            const auto link = links.find(path);
            // A path with no link entry is its own identity, so only the listed second names fold
            // onto another file.
            return link == links.end() ? path : link->second;
        };
        return probe;
    }
};

TEST(RenamePlan, NoFileIsOverwrittenAndNoTwoGetOneName) {
    Disk disk;
    disk.files = {"/r/a.rep",      "/r/b.rep",       "/r/c.rep",          "/r/same.rep",
                  "/r/locked.rep", "/r/x/taken.rep", "/r/x/taken (2).rep"};
    disk.locked = {"/r/locked.rep"};
    const std::vector<RenameRequest> requests = {
        {0, "/r/a.rep", "/r/x/game.rep"},    {1, "/r/b.rep", "/r/x/game.rep"},
        {2, "/r/c.rep", "/r/x/game.rep"},    {3, "/r/same.rep", "/r/same.rep"},
        {4, "/r/gone.rep", "/r/x/gone.rep"}, {5, "/r/locked.rep", "/r/x/locked.rep"},
        {6, "/r/b.rep", "/r/x/other.rep"},  // a second entry naming b.rep follows its move
    };
    // b.rep also under a second name (a hard link): moved once, by the first entry.
    disk.files.insert("/r/b-link.rep");
    disk.links["/r/b-link.rep"] = "/r/b.rep";
    std::vector<RenameRequest> all = requests;
    all.push_back({7, "/r/b-link.rep", "/r/x/link.rep"});
    all.push_back({8, "/r/taken-source.rep", "/r/x/taken.rep"});
    disk.files.insert("/r/taken-source.rep");

    // Requests are planned in order, so an earlier request claims a target before a later one.
    const std::vector<RenameItem> plan = PlanRenames(all, disk.Probe());
    // Rows 1 and 2 ask for game.rep, which row 0 already claimed, and get (2) and (3) as Conflict.
    // Row 8's target and its (2) both exist on disk, so it gets (3) as Exists. Rows 6 and 7 name
    // the file that row 1 moves, directly and through the link, so they only follow its new name.
    struct Expect {
        std::string to;
        RenameState state;
        bool moves;
    } expected[] = {
        {"/r/x/game.rep", RenameState::Move, true},
        {"/r/x/game (2).rep", RenameState::Conflict, true},
        {"/r/x/game (3).rep", RenameState::Conflict, true},
        {"/r/same.rep", RenameState::Unchanged, false},
        {"/r/gone.rep", RenameState::Missing, false},
        {"/r/locked.rep", RenameState::NotWritable, false},
        {"/r/x/game (2).rep", RenameState::Conflict, false},
        {"/r/x/game (2).rep", RenameState::Conflict, false},
        {"/r/x/taken (3).rep", RenameState::Exists, true},
    };
    ASSERT_EQ(plan.size(), std::size(expected));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].Row, all[i].Row);
        EXPECT_EQ(plan[i].To, expected[i].to) << i;
        EXPECT_EQ(plan[i].State, expected[i].state) << i;
        EXPECT_EQ(plan[i].Moves(), expected[i].moves) << i;
    }
    // SameFileAs holds the index in the plan of the item that moves the shared file.
    EXPECT_EQ(plan[6].SameFileAs, 1u);
    EXPECT_EQ(plan[7].SameFileAs, 1u);
}

TEST(RenamePlan, NamesThatDifferOnlyInCaseAreOneNameOnACaseInsensitiveTarget) {
    Disk disk;
    disk.files = {"/r/a.rep", "/r/b.rep", "/r/Game.rep", "/r/lower.rep"};
    const std::vector<RenameRequest> requests = {
        {0, "/r/a.rep", "/r/GAME.rep"},  // Game.rep is there
        {1, "/r/b.rep", "/r/x.rep"},
        {2, "/r/lower.rep", "/r/X.rep"},    // b takes x.rep first
        {3, "/r/Game.rep", "/r/game.rep"},  // only its case changes: no number
    };
    // Ignoring case, GAME.rep equals the existing Game.rep and X.rep equals the x.rep that row 1
    // claimed. Game.rep to game.rep is the same file with only its case changed, so it gets no
    // number.
    const std::vector<RenameItem> insensitive = PlanRenames(requests, disk.Probe(true));
    EXPECT_EQ(insensitive[0].To, "/r/GAME (2).rep");
    EXPECT_EQ(insensitive[0].State, RenameState::Exists);
    EXPECT_EQ(insensitive[2].To, "/r/X (2).rep");
    EXPECT_EQ(insensitive[2].State, RenameState::Conflict);
    EXPECT_EQ(insensitive[3].To, "/r/game.rep");
    EXPECT_EQ(insensitive[3].State, RenameState::Move);

    // With case-sensitive names none of these collide, so each keeps its requested target.
    const std::vector<RenameItem> sensitive = PlanRenames(requests, disk.Probe(false));
    EXPECT_EQ(sensitive[0].To, "/r/GAME.rep");
    EXPECT_EQ(sensitive[2].To, "/r/X.rep");
}

}  // namespace
}  // namespace tallowin
