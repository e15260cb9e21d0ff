// Replays the INI fuzzer's corpus through the fuzzer's own entry points, so that every build
// (not only the clang one that fuzzes) keeps the inputs it once found or was seeded with.
#include <gtest/gtest.h>

#include "IniFuzzInput.h"
#include "support/CorpusFiles.h"

namespace tallowin {
namespace {

TEST(IniFuzzCorpus, EveryInputPasses) {
    const auto inputs = test::CorpusFiles(TALLOWIN_INI_CORPUS_DIR);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << TALLOWIN_INI_CORPUS_DIR;
    for (const auto& [path, bytes] : inputs) {
        EXPECT_EQ(
            fuzz::FeedIniInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            "")
            << path;
    }
}

}  // namespace
}  // namespace tallowin
