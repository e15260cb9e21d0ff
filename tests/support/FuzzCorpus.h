#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/Files.h"

namespace tallowin::test {

// Feeds every file of a fuzzer's corpus folder to the fuzzer's entry point, `feed(data, size)`,
// which answers what went wrong (empty when nothing did). So every build, not only the clang
// one that fuzzes, keeps the inputs the fuzzer once found or was seeded with.
template <typename Feed>
void ExpectCorpusPasses(const std::filesystem::path& folder, Feed&& feed) {
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::size_t inputs = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        const std::string bytes = ReadFile(item.path());
        EXPECT_EQ(feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
            << item.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << "the corpus is empty";
}

}  // namespace tallowin::test
