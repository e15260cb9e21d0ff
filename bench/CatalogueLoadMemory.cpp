// Peak resident memory of loading a catalogue file, in a process of its own so that nothing
// else has touched the heap:  catalogue_load_memory <Replays.dat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/CatalogueFile.h"

namespace {

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Replays.dat>\n", argv[0]);
        return 2;
    }
    const long before = StatusKilobytes("VmHWM:");
    tallowin::Catalogue catalogue;
    tallowin::CatalogueSettings settings;
    tallowin::LoadList(argv[1], catalogue, settings);
    const long peak = StatusKilobytes("VmHWM:");
    const double fileKb = static_cast<double>(std::filesystem::file_size(argv[1])) / 1024.0;
    std::printf("entries %zu, file %.0f KiB, peak resident %ld KiB (before loading %ld KiB)\n",
                catalogue.size(), fileKb, peak, before);
    std::printf("peak / file size = %.2f\n", static_cast<double>(peak) / fileKb);
    return 0;
}
