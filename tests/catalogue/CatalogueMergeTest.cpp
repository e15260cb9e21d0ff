/*
 * Checks the three-way merge of two catalogues. Each case builds a base from its rows, lets this
 * window change its own Catalogue and the other writer change a copy of the base's entries, then
 * compares the merged entries (shown as name, rating and comments) and the names reported as
 * conflicts. The CatalogueBase must be taken before the case's mine function runs, so that it
 * records the loaded state rather than the edited one. Two more tests cover settings, where each
 * side's changed fields are taken and this window's wins on a clash, and alias groups, which
 * follow whichever side changed them.
 */
#include "catalogue/CatalogueMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tallowin {
namespace {

// Builds a bare entry with only the three fields the cases compare. Every other field keeps
// TReplayEntry's default, so the two sides differ only where a case changes them.
TReplayEntry Entry(std::string name, int rating = 0, std::string comments = {}) {
    TReplayEntry e;
    e.FileName = std::move(name);
    e.Rating = rating;
    e.Comments = std::move(comments);
    return e;
}

// An entry as "name rating comments", the fields the cases change.
std::string Shown(const TReplayEntry& e) {
    // With empty comments the text ends in a space, which is why expectations read like "a.rep 9
    // ".
    return e.FileName + " " + std::to_string(e.Rating) + " " + e.Comments;
}

// Linear search by exact file name that returns the first match. On a miss it records a non-fatal
// failure and returns 0, so the case goes on against row 0 and fails visibly instead of stopping.
std::size_t Find(const Catalogue& c, const std::string& name) {
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c.Entry(i).FileName == name) return i;
    ADD_FAILURE() << name << " is not in the catalogue";
    return 0;
}

// Returns the first entry with that name. The name must be present, so the cases call it only with
// names that are in the base.
TReplayEntry& Named(std::vector<TReplayEntry>& entries, const std::string& name) {
    return *std::find_if(entries.begin(), entries.end(),
                         [&](const TReplayEntry& e) { return e.FileName == name; });
}

// Erases the first entry with that name. As with Named, the name must be present.
void Remove(std::vector<TReplayEntry>& entries, const std::string& name) {
    entries.erase(std::find_if(entries.begin(), entries.end(),
                               [&](const TReplayEntry& e) { return e.FileName == name; }));
}

// One merge scenario: the shared starting rows, each side's edit, the expected merged rows in
// order, and the names expected in Conflicts in order.
struct MergeCase {
    const char* what;
    std::vector<TReplayEntry> base;
    // What this window did to the catalogue it loaded, and what the other writer did to the
    // file's entries (which start as the base's).
    std::function<void(Catalogue&)> mine;
    std::function<void(std::vector<TReplayEntry>&)> theirs;
    std::vector<std::string> expected;
    std::vector<std::string> conflicts;
    // Windows style makes name matching ignore case, as the two name-case cases show. Every other
    // case uses Posix.
    PathStyle style = PathStyle::Posix;
};

// Two rows with distinct ratings, so a case can tell which side's value won.
const std::vector<TReplayEntry> kAB = {Entry("a.rep", 1), Entry("b.rep", 2)};

const MergeCase kCases[] = {
    {"nothing changed there: this window's catalogue as it is",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).Rating = 9; },
     [](std::vector<TReplayEntry>&) {},
     {"a.rep 9 ", "b.rep 2 "},
     {}},
    {"an entry added on each side: this window's after the file's rows, the file's last",
     kAB,
     [](Catalogue& c) { c.AppendEntry() = Entry("c.rep"); },
     [](std::vector<TReplayEntry>& t) { t.push_back(Entry("d.rep")); },
     {"a.rep 1 ", "b.rep 2 ", "c.rep 0 ", "d.rep 0 "},
     {}},
    {"different entries edited on each side",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).Rating = 7; },
     [](std::vector<TReplayEntry>& t) { Named(t, "b.rep").Comments = "gg"; },
     {"a.rep 7 ", "b.rep 2 gg"},
     {}},
    {"different fields of one entry edited on each side",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).Rating = 7; },
     [](std::vector<TReplayEntry>& t) { Named(t, "a.rep").Comments = "gg"; },
     {"a.rep 7 gg", "b.rep 2 "},
     {}},
    {"one field edited on both sides: this window's value wins and is reported",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).Rating = 7; },
     [](std::vector<TReplayEntry>& t) {
         // Rating clashes (7 here, 3 there), so this window's 7 is kept and a.rep is reported. The
         // Comments edit made there does not clash and still arrives.
         Named(t, "a.rep").Rating = 3;
         Named(t, "a.rep").Comments = "gg";
     },
     {"a.rep 7 gg", "b.rep 2 "},
     {"a.rep"}},
    {"one field given the same value on both sides is no conflict",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).Rating = 7; },
     [](std::vector<TReplayEntry>& t) { Named(t, "a.rep").Rating = 7; },
     {"a.rep 7 ", "b.rep 2 "},
     {}},
    {"removed here, untouched there: gone",
     kAB,
     [](Catalogue& c) { c.Delete(Find(c, "a.rep")); },
     [](std::vector<TReplayEntry>&) {},
     {"b.rep 2 "},
     {}},
    {"removed here, edited there: the removal wins and is reported",
     kAB,
     [](Catalogue& c) { c.Delete(Find(c, "a.rep")); },
     [](std::vector<TReplayEntry>& t) { Named(t, "a.rep").Comments = "gg"; },
     {"b.rep 2 "},
     {"a.rep"}},
    {"removed there, untouched here: gone",
     kAB,
     [](Catalogue&) {},
     [](std::vector<TReplayEntry>& t) { Remove(t, "a.rep"); },
     {"b.rep 2 "},
     {}},
    {"removed there, edited here: this window's entry stays and is reported",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "b.rep")).Rating = 5; },
     [](std::vector<TReplayEntry>& t) { Remove(t, "b.rep"); },
     {"a.rep 1 ", "b.rep 5 "},
     {"b.rep"}},
    {"the same file added on both sides: one entry, this window's, reported when they differ",
     kAB,
     [](Catalogue& c) { c.AppendEntry() = Entry("c.rep", 4); },
     [](std::vector<TReplayEntry>& t) { t.push_back(Entry("c.rep", 6)); },
     {"a.rep 1 ", "b.rep 2 ", "c.rep 4 "},
     {"c.rep"}},
    {"sorted there: the file's order, this window's new entries after it",
     {Entry("a.rep"), Entry("b.rep"), Entry("c.rep")},
     [](Catalogue& c) { c.AppendEntry() = Entry("d.rep"); },
     [](std::vector<TReplayEntry>& t) { std::reverse(t.begin(), t.end()); },
     {"c.rep 0 ", "b.rep 0 ", "a.rep 0 ", "d.rep 0 "},
     {}},
    {"sorted here (and there): this window's order, the file's new entries after it",
     {Entry("a.rep"), Entry("b.rep"), Entry("c.rep")},
     [](Catalogue& c) {
         // Reorder({2, 0, 1}) gives c, a, b, as the expectation shows. The other side also
         // reorders, to b, a, c; this window's order is kept, with the file's new d.rep after it.
         c.Reorder({2, 0, 1});
     },
     [](std::vector<TReplayEntry>& t) {
         std::swap(t[0], t[1]);
         t.push_back(Entry("d.rep"));
     },
     {"c.rep 0 ", "a.rep 0 ", "b.rep 0 ", "d.rep 0 "},
     {}},
    {"a file listed twice: the copies pair in order",
     {Entry("a.rep", 1), Entry("a.rep", 2)},
     [](Catalogue& c) { c.Entry(1).Comments = "second"; },
     [](std::vector<TReplayEntry>& t) { t[0].Comments = "first"; },
     {"a.rep 1 first", "a.rep 2 second"},
     {}},
    {"an entry relinked here keeps the edits made there",
     kAB,
     [](Catalogue& c) { c.Entry(Find(c, "a.rep")).FileName = "moved/a.rep"; },
     [](std::vector<TReplayEntry>& t) { Named(t, "a.rep").Comments = "gg"; },
     {"moved/a.rep 1 gg", "b.rep 2 "},
     {}},
    {"Windows names match whatever their case",
     {Entry("C:\\R\\a.rep", 1)},
     [](Catalogue& c) { c.Entry(0).Rating = 8; },
     [](std::vector<TReplayEntry>& t) {
         // Only the other side changes the name, and only its case. Under Windows style the row
         // still pairs with C:\R\a.rep, and the merged row takes that side's spelling together
         // with this window's rating.
         t[0].FileName = "c:\\r\\A.REP";
         t[0].Comments = "gg";
     },
     {"c:\\r\\A.REP 8 gg"},
     {},
     PathStyle::Windows},
    {"POSIX names that differ in case are two files",
     {Entry("/r/a.rep", 1)},
     [](Catalogue& c) { c.Entry(0).Rating = 8; },
     [](std::vector<TReplayEntry>& t) { t[0].FileName = "/r/A.rep"; },
     {"/r/a.rep 8 ", "/r/A.rep 1 "},
     {"/r/a.rep"}},
};

TEST(CatalogueMerge, AppliesEachSidesChangesToTheOther) {
    for (const MergeCase& test : kCases) {
        SCOPED_TRACE(test.what);
        Catalogue mine;
        // Passes a copy, so test.base stays intact for building the other side's entries below.
        mine.AppendEntries(std::vector<TReplayEntry>(test.base));
        const CatalogueSettings settings;
        // Snapshot taken before test.mine runs, so the base holds the rows as loaded. Every side
        // uses the same default settings, so only the entries differ.
        const CatalogueBase base(mine, settings, FileStamp{}, test.style);
        test.mine(mine);
        // The other writer starts from the same base rows, never from this window's edited
        // catalogue.
        std::vector<TReplayEntry> theirEntries = test.base;
        test.theirs(theirEntries);
        Catalogue theirs;
        theirs.AppendEntries(std::move(theirEntries));

        const CatalogueMerge merged =
            MergeCatalogues(base, mine, settings, theirs, settings, test.style);
        std::vector<std::string> shown;
        for (const TReplayEntry& e : merged.Entries) shown.push_back(Shown(e));
        EXPECT_EQ(shown, test.expected);
        // Conflicts is compared as an ordered list of names; no case here expects more than one.
        EXPECT_EQ(merged.Conflicts, test.conflicts);
    }
}

// StartColor is changed on both sides (10 here, 20 there) and keeps 10. EndColor and
// ReadReplayFacts are changed only there and arrive. The width of column 3 is changed only here
// and stays 99.
TEST(CatalogueMerge, SettingsTakeWhatEachSideChanged) {
    Catalogue none;
    CatalogueSettings loaded;
    loaded.StartColor = 1;
    loaded.EndColor = 2;
    // The path style is left out, since no entries are merged here.
    const CatalogueBase base(none, loaded, FileStamp{});
    CatalogueSettings mine = loaded;
    mine.StartColor = 10;
    mine.Columns.SetWidth(3, 99);
    CatalogueSettings theirs = loaded;
    theirs.StartColor = 20;  // both changed it: this window's wins
    theirs.EndColor = 30;
    theirs.ReadReplayFacts = true;

    const CatalogueSettings merged = MergeCatalogues(base, none, mine, none, theirs).Settings;
    EXPECT_EQ(merged.StartColor, 10u);
    EXPECT_EQ(merged.EndColor, 30u);
    EXPECT_TRUE(merged.ReadReplayFacts);
    EXPECT_EQ(merged.Columns.Width(3), 99);
}

TEST(CatalogueMerge, AliasGroupsFollowTheSideThatChangedThem) {
    Catalogue none;
    CatalogueSettings loaded;
    loaded.Aliases = {{"bob", "smurf"}};
    const CatalogueBase base(none, loaded, FileStamp{});
    CatalogueSettings unchanged = loaded;
    CatalogueSettings grown = loaded;
    grown.Aliases.push_back({"al", "alf"});
    CatalogueSettings cleared = loaded;
    cleared.Aliases.clear();

    // The other writer's groups stay when this window left them alone, neither lost nor doubled.
    EXPECT_EQ(MergeCatalogues(base, none, unchanged, none, grown).Settings.Aliases, grown.Aliases);
    // Changed only here: this window's grown list is kept.
    EXPECT_EQ(MergeCatalogues(base, none, grown, none, unchanged).Settings.Aliases, grown.Aliases);
    // Changed the same way on both sides: the merge yields one copy of the added group, not two.
    EXPECT_EQ(MergeCatalogues(base, none, grown, none, grown).Settings.Aliases, grown.Aliases);
    // Both changed them: this window's groups win, as for every setting.
    EXPECT_TRUE(MergeCatalogues(base, none, cleared, none, grown).Settings.Aliases.empty());
}

}  // namespace
}  // namespace tallowin
