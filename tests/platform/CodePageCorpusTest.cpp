// Replays the code page fuzzer's corpus through its own entry point in every build.
#include <gtest/gtest.h>

#include "CodePageFuzzInput.h"
#include "support/CorpusFiles.h"

namespace tallowin {
namespace {

TEST(CodePageFuzzCorpus, EveryInputPasses) {
    const auto inputs = test::CorpusFiles(TALLOWIN_CODEPAGE_CORPUS_DIR);
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << TALLOWIN_CODEPAGE_CORPUS_DIR;
    for (const auto& [path, bytes] : inputs) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        EXPECT_EQ(fuzz::FeedCodePageInput(data, bytes.size()), "") << path;
    }
}

}  // namespace
}  // namespace tallowin
