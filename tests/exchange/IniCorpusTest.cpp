// Replays the INI fuzzer's corpus through the fuzzer's own entry points, so that every build
// (not only the clang one that fuzzes) keeps the inputs it once found or was seeded with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "IniFuzzInput.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

TEST(IniFuzzCorpus, EveryInputPasses) {
    const fs::path folder = TALLOWIN_INI_CORPUS_DIR;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::size_t inputs = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(
            fuzz::FeedIniInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            "")
            << item.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << "the corpus is empty";
}

}  // namespace
}  // namespace tallowin
