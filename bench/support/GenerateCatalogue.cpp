// Writes a generated Replays.dat. With no count it writes the small sample that screenshots use:
//   tallowin_catalogue_generator resources/sample/Replays.dat
//   tallowin_catalogue_generator /tmp/Replays.dat 100000
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "support/CatalogueGenerator.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <file> [entries (40)] [seed (1)]\n", argv[0]);
        return 2;
    }
    const std::size_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 40;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    try {
        tallowin::bench::WriteCatalogueFile(argv[1], count, seed,
                                            tallowin::platform::SystemFileWriter());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
