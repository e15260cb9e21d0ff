// libFuzzer entry: arbitrary bytes as a text field in one of the legacy code pages.
#include <cstdio>
#include <cstdlib>

#include "CodePageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = tallowin::fuzz::FeedCodePageInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
