// Replays the INI fuzzer's corpus through the fuzzer's own entry points.
#include <gtest/gtest.h>

#include "IniFuzzInput.h"
#include "support/FuzzCorpus.h"

namespace tallowin {
namespace {

TEST(IniFuzzCorpus, EveryInputPasses) {
    test::ExpectCorpusPasses(TALLOWIN_INI_CORPUS_DIR, fuzz::FeedIniInput);
}

}  // namespace
}  // namespace tallowin
