// libFuzzer entry: arbitrary bytes as the text typed into the filter.
#include <cstdio>
#include <cstdlib>

#include "QueryFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = tallowin::fuzz::FeedQueryInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
