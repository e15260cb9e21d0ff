/*
 * Checks the text form of a version entry and the rules for naming a new version. A stored value
 * holds a folder and a registry file, split at the first bar. JoinVersionValue writes the value
 * back so that it splits to the same pair. CheckNewVersionName has three outcomes: it silently
 * ignores empty names and names that repeat a listed one (comparing a to z case-blind), it refuses
 * names a key cannot hold and gives a reason, and it accepts anything else.
 */
#include "starcraft/VersionValue.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

// A value without a bar is read as the registry file alone. Only the first bar splits the value,
// so "a|b|c" keeps "b|c" as the file.
TEST(VersionValue, SplitsAtTheFirstBar) {
    const struct {
        const char* value;
        VersionLocation expected;
    } cases[] = {
        {"|", {"", ""}},
        {"C:\\SC\\108b|C:\\SC\\108b.reg", {"C:\\SC\\108b", "C:\\SC\\108b.reg"}},
        {"/opt/sc|", {"/opt/sc", ""}},
        {"|/opt/sc.reg", {"", "/opt/sc.reg"}},
        {"a|b|c", {"a", "b|c"}},
        {"only.reg", {"", "only.reg"}},
        {"", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitVersionValue(c.value), c.expected) << c.value;
    // kEmptyVersionValue must split to a default VersionLocation, with both parts empty.
    EXPECT_EQ(SplitVersionValue(kEmptyVersionValue), (VersionLocation{}));
}

TEST(VersionValue, JoinWritesFolderBarFileAndSplitsBack) {
    EXPECT_EQ(JoinVersionValue({}), "|");
    EXPECT_EQ(JoinVersionValue({"/opt/sc", ""}), "/opt/sc|");
    const VersionLocation both{"C:\\SC", "C:\\SC\\v.reg"};
    EXPECT_EQ(JoinVersionValue(both), "C:\\SC|C:\\SC\\v.reg");
    // Joining and then splitting must give back the same pair. That is why Join always writes the
    // bar, even when both parts are empty.
    EXPECT_EQ(SplitVersionValue(JoinVersionValue(both)), both);
}

TEST(VersionName, EmptyAndDuplicateNamesAreDroppedSilently) {
    const std::vector<std::string> listed = {"1.08B", "SOACraft"};
    for (const char* name : {"", "1.08b", "soacraft", "1.08B"}) {
        const VersionNameCheck check = CheckNewVersionName(name, listed);
        EXPECT_EQ(check.Verdict, VersionNameVerdict::Ignore) << name;
        EXPECT_EQ(check.Message, "") << name;
    }
    EXPECT_EQ(CheckNewVersionName("1.08", listed).Verdict, VersionNameVerdict::Accept);
    // The two names differ only in bytes outside a to z. Those bytes are not folded, so the names
    // count as distinct and the new one is accepted.
    EXPECT_EQ(CheckNewVersionName("1.08\xE9", {"1.08\xC9"}).Verdict, VersionNameVerdict::Accept)
        << "only a to z are folded";
}

TEST(VersionName, NamesAKeyCannotHoldAreRefusedWithAReason) {
    for (const char* name :
         {"a=b", "[x", "x]", "two\nlines", "two\rlines", " lead", "trail ", "tab\t", "   "}) {
        const VersionNameCheck check = CheckNewVersionName(name, {});
        EXPECT_EQ(check.Verdict, VersionNameVerdict::Refuse) << name;
        EXPECT_FALSE(check.Message.empty()) << name;
    }
    // Blanks inside a name are allowed. Only leading or trailing whitespace, or a name made only
    // of blanks, is refused.
    EXPECT_EQ(CheckNewVersionName("in ner", {}).Verdict, VersionNameVerdict::Accept);
}

}  // namespace
}  // namespace tallowin
