/*
 * PlanRelink is tested here: it matches catalogue rows whose files are gone against a list of
 * found files, first by file name and size, else by the map, length and players a file's header
 * holds, and otherwise reports a row as ambiguous or missing. The fixture keeps the found files,
 * canned headers and a count of header reads, so the test can check that a header is read at most
 * once and only when a file's size matches some entry. EntryDescribesGame and FileNamePart are
 * also checked on their own.
 */
#include "editing/Relink.h"

#include <gtest/gtest.h>

#include <map>

namespace tallowin {
namespace {

// Lengths are fractions of a day, so one second is 1/86400 and 600 seconds is 600 × kSecond, about
// 0.00694.
constexpr double kSecond = 1.0 / 86400.0;

// An entry as Read from replay leaves it: a 1X1 of `a` against `b`.
TReplayEntry Game(const std::string& file, std::int32_t size,
                  const std::string& map = "Lost Temple", double seconds = 600,
                  const std::string& a = "Alpha", const std::string& b = "Bravo") {
    TReplayEntry e;
    e.FileName = file;
    e.FileSize = size;
    e.Map = map;
    e.Length = seconds * kSecond;
    e.Winners[0].Name = a;
    e.Losers[0].Name = b;
    return e;
}

HeaderGame Header(const std::string& map = "Lost Temple", double seconds = 600,
                  std::vector<std::string> players = {"Bravo", "Alpha"}) {
    return {map, seconds * kSecond, std::move(players)};
}

struct Fixture {
    Catalogue catalogue;
    std::vector<FoundFile> files;
    std::map<std::string, std::optional<HeaderGame>> headers;  // no entry: not a replay
    // Header reads per path, counted by the callback in Plan.
    std::map<std::string, int> reads;

    void File(const std::string& path, std::int64_t size,
              std::optional<HeaderGame> header = std::nullopt) {
        files.push_back({path, size});
        headers[path] = std::move(header);
    }
    RelinkPlan Plan() {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < catalogue.size(); ++i) rows.push_back(i);
        // Every row of the catalogue is offered; the callback counts each read and returns the
        // canned header, or nullopt for a file with none.
        return PlanRelink(catalogue, rows, files, [this](const std::string& path) {
            ++reads[path];
            return headers[path];
        });
    }
};

TEST(PlanRelink, ByNameAndSizeElseByTheGameInTheHeaderNeverByGuess) {
    Fixture f;
    // The Windows name matches /new/a/MOVED.REP despite the case difference, and its size of 100
    // picks it over moved.rep at 999.
    f.catalogue.AppendEntry() = Game(R"(C:\Old\Moved.rep)", 100);  // 0: name and size
    f.catalogue.AppendEntry() = Game("/old/renamed.rep", 200);     // 1: header game
    f.catalogue.AppendEntry() = Game("/old/twice.rep", 300);       // 2: two by name, one fits
    f.catalogue.AppendEntry() = Game("/old/copies.rep", 400);      // 3: two fit by header
    f.catalogue.AppendEntry() = Game("/old/longer.rep", 500, "Lost Temple", 603);  // 4: 3 s off
    f.catalogue.AppendEntry() = Game("/old/plain.rep", 600, "", 0, "", "");        // 5: no facts
    f.catalogue.AppendEntry() = Game("/old/moved.rep", 101);  // 6: size differs
    f.catalogue.AppendEntry() = Game("/old/same.rep", 700);   // 7: two by name, none fits

    f.File("/new/a/MOVED.REP", 100);
    f.File("/new/a/moved.rep", 999);
    // The header's map and names differ in case, the length is 0.9 s over, and an extra player is
    // present; it still matches row 1.
    f.File("/new/b/LastReplay.rep", 200,
           Header("lost temple", 600.9, {"bravo", "Charlie", "ALPHA"}));
    f.File("/new/b/other size.rep", 201, Header());
    // Both twice.rep files match by name and size, but only the second header describes the game,
    // so row 2 is relinked to it.
    f.File("/new/c/twice.rep", 300, Header("Other Map"));
    f.File("/new/d/twice.rep", 300, Header());
    f.File("/new/e/copy 1.rep", 400, Header());
    f.File("/new/e/copy 2.rep", 400, Header());
    f.File("/new/f/longer.rep.rep", 500, Header());
    f.File("/new/g/plain copy.rep", 600, Header("", 0, {}));
    // Two files fit by name and size: one header describes another map and the other cannot be
    // read, so row 7 is ambiguous rather than guessed.
    f.File("/new/h/same.rep", 700, Header("Elsewhere"));
    f.File("/new/i/same.rep", 700);  // unreadable

    const RelinkPlan plan = f.Plan();
    const std::vector<std::pair<std::size_t, std::string>> relinked = {
        {0, "/new/a/MOVED.REP"}, {1, "/new/b/LastReplay.rep"}, {2, "/new/d/twice.rep"}};
    EXPECT_EQ(plan.Relinked, relinked);
    const std::vector<std::pair<std::size_t, std::vector<std::string>>> ambiguous = {
        {3, {"/new/e/copy 1.rep", "/new/e/copy 2.rep"}},
        {7, {"/new/h/same.rep", "/new/i/same.rep"}}};
    EXPECT_EQ(plan.Ambiguous, ambiguous);
    // Row 4 is 3 s off, row 5 has no facts to compare, and row 6's size 101 matches no file.
    EXPECT_EQ(plan.Missing, (std::vector<std::size_t>{4, 5, 6}));
    EXPECT_EQ(plan.UnreadableFiles, 1u);
    // Each header is read at most once across the whole plan.
    for (const auto& [path, count] : f.reads) EXPECT_EQ(count, 1) << path << " read again";
    EXPECT_EQ(f.reads.count("/new/a/MOVED.REP"), 0u) << "a match by name needs no header";
    EXPECT_EQ(f.reads.count("/new/b/other size.rep"), 0u) << "no entry has its size";
}

TEST(EntryDescribesGame, MapLengthAndEveryPlayerOfTheEntry) {
    const TReplayEntry entry = Game("x.rep", 1, "Lost Temple", 600, "Alpha", "Bravo");
    const struct {
        const char* name;
        HeaderGame header;
        bool same;
    } cases[] = {
        {"as read", Header(), true},
        {"one second longer", Header("Lost Temple", 601), true},
        {"one second shorter", Header("Lost Temple", 599), true},
        {"two seconds off", Header("Lost Temple", 602), false},
        {"other map", Header("Lost Temple II"), false},
        {"a player missing", Header("Lost Temple", 600, {"Alpha"}), false},
        {"one header player cannot stand for two", Header("Lost Temple", 600, {"Alpha", "Alpha"}),
         false},
        {"more players in the header", Header("Lost Temple", 600, {"Bravo", "Alpha", "Obs"}), true},
    };
    // Length must be within one second either way, every entry player must appear in the header,
    // each header player counts once, and extra header players are allowed.
    for (const auto& c : cases) EXPECT_EQ(EntryDescribesGame(entry, c.header), c.same) << c.name;

    // A name filling the 25-byte field is cut there; the entry's full name still matches.
    const std::string full = "TheLongestNameOnLadder_2024";
    EXPECT_TRUE(EntryDescribesGame(Game("x.rep", 1, "Lost Temple", 600, full, "Bravo"),
                                   Header("Lost Temple", 600, {full.substr(0, 24), "Bravo"})));
    // A shorter header name that begins the entry's name does not match: "Alpha" is not "Alphabet"
    // cut at the field.
    EXPECT_FALSE(
        EntryDescribesGame(Game("x.rep", 1, "Lost Temple", 600, "Alphabet", "Bravo"), Header()));
    // An entry with no facts never describes a game, even an equally empty header.
    EXPECT_FALSE(EntryDescribesGame(Game("x.rep", 1, "", 0, "", ""), Header("", 0, {})));
}

TEST(FileNamePart, EitherSeparator) {
    EXPECT_EQ(FileNamePart(R"(C:\Replays\a.rep)"), "a.rep");
    EXPECT_EQ(FileNamePart("/r/b.rep"), "b.rep");
    EXPECT_EQ(FileNamePart("c.rep"), "c.rep");
    // The last separator of either kind ends the folder part, even when both kinds appear in one
    // path.
    EXPECT_EQ(FileNamePart(R"(/mixed\d.rep)"), "d.rep");
}

}  // namespace
}  // namespace tallowin
