// Replays the code page fuzzer's corpus through its own entry point in every build.
#include <gtest/gtest.h>

#include "CodePageFuzzInput.h"
#include "support/FuzzCorpus.h"

namespace tallowin {
namespace {

TEST(CodePageFuzzCorpus, EveryInputPasses) {
    test::ExpectCorpusPasses(TALLOWIN_CODEPAGE_CORPUS_DIR, fuzz::FeedCodePageInput);
}

}  // namespace
}  // namespace tallowin
