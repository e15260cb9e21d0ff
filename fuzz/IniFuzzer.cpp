// libFuzzer entry: arbitrary bytes as an INI file, a catalogue file and an entry file.
#include <cstdio>
#include <cstdlib>

#include "IniFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = tallowin::fuzz::FeedIniInput(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
