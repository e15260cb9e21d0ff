// Replays the query fuzzer's corpus through the fuzzer's own entry point.
#include <gtest/gtest.h>

#include "QueryFuzzInput.h"
#include "support/FuzzCorpus.h"

namespace tallowin {
namespace {

TEST(QueryFuzzCorpus, EveryInputPasses) {
    test::ExpectCorpusPasses(TALLOWIN_QUERY_CORPUS_DIR, fuzz::FeedQueryInput);
}

}  // namespace
}  // namespace tallowin
