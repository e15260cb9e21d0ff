/*
 * Checks that copying a replay into a folder picks an unused name, copies both the bytes and the
 * write time, and leaves no other files behind. The one test drives CopyToFreeName through the
 * system writer and then inspects the folder.
 */
#include "platform/FileCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(CopyToFreeName, ACopyTakesTheNextFreeNameKeepsTheTimeAndLeavesNothingElse) {
    TempFolder t;
    const std::string source = t.File("LastReplay.rep", 300);
    // The source's time is moved 30 hours back, so a copy stamped with the current time fails the
    // check below.
    const fs::file_time_type old = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, old);
    t.File("game.rep", 5);
    const std::string folder = t.path().string() + "/";
    auto& writer = platform::SystemFileWriter();

    EXPECT_EQ(platform::CopyToFreeName(source, folder, "fresh.rep", writer), folder + "fresh.rep");
    // game.rep is taken, so the copy gets " (2)" before the extension.
    EXPECT_EQ(platform::CopyToFreeName(source, folder, "game.rep", writer),
              folder + "game (2).rep");
    EXPECT_EQ(test::ReadFile(folder + "game (2).rep"), test::ReadFile(source));
    EXPECT_EQ(test::ReadFile(folder + "game.rep"), std::string(5, 'x'));  // never overwritten
    EXPECT_EQ(fs::last_write_time(folder + "game (2).rep"), old);
    std::vector<std::string> names;
    // Listing the whole folder shows that no partial or temporary file from the copy remains.
    for (const auto& entry : fs::directory_iterator(t.path().string()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LastReplay.rep", "fresh.rep", "game (2).rep",
                                               "game.rep"}));
    // A missing source is a ReadError, not an empty copy.
    EXPECT_THROW(platform::CopyToFreeName(t / "gone.rep", folder, "x.rep", writer), ReadError);
}

}  // namespace
}  // namespace tallowin
