// Replays the fuzzing corpus through the reader in the ordinary build, so every build checks
// what the fuzzer once found, without clang.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "replayfile/Analysis.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/FactsFormat.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace tallowin::replay {
namespace {

TEST(FuzzCorpus, EveryFileIsReadOrRefusedCleanly) {
    const std::filesystem::path dir = TALLOWIN_FUZZ_CORPUS_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    int read = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        ++files;
        bool readWhole = false;
        for (const ReadOptions options : {ReadOptions{false, false}, ReadOptions{true, true}}) {
            try {
                const ReplayFacts facts = ReadReplay(bytes, options);
                MapToGameFacts(facts);
                FactsToJson(item.path().filename().string(), facts);
                FactsToTable(item.path().filename().string(), facts);
                read += options.VerifyAll;
                readWhole = options.VerifyAll;
            } catch (const ReplayError& error) {
                EXPECT_NE(std::string(error.what()), "") << item.path();
            }
        }
        // The analysis gives an answer or a clear reason; a replay read whole is analysed whole.
        try {
            const GameAnalysis game = AnalyseReplay(bytes);
            AnalysisToJson(item.path().filename().string(), game);
            AnalysisToTable(item.path().filename().string(), game);
            if (readWhole && game.IncompleteAt) {
                EXPECT_NE(game.Problem, "") << item.path();
                EXPECT_EQ(game.Facts.Winner.state, WinnerEstimate::State::Unknown) << item.path();
            } else if (readWhole) {
                EXPECT_EQ(game.Facts.Winner.state, ReadReplay(bytes, {true, false}).Winner.state)
                    << item.path();
            }
        } catch (const ReplayError& error) {
            EXPECT_NE(std::string(error.what()), "") << item.path();
            EXPECT_FALSE(readWhole) << item.path();
        }
    }
    EXPECT_GE(files, 10);
    EXPECT_GE(read, 3);  // the valid seeds of each layout
}

}  // namespace
}  // namespace tallowin::replay
