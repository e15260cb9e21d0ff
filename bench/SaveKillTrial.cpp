// The saving half of scripts/kill9-trial, which kills it at random moments:
//   save_kill_trial save <file> <generation>   loads the catalogue, marks every entry with the
//                                              generation (as FileSize) and saves it, as the
//                                              window does at close
//   save_kill_trial check <file> <entries>     prints the generation the file holds, or BAD when
//                                              it holds a mixture, a wrong count, or cannot be read
//   save_kill_trial make <file> <entries>      writes generation 0 of a generated catalogue
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "catalogue/CatalogueFile.h"
#include "platform/AtomicFileWriter.h"
#include "support/CatalogueGenerator.h"

using namespace tallowin;

namespace {

void Mark(Catalogue& catalogue, long generation) {
    for (std::size_t i = 0; i < catalogue.size(); ++i) catalogue.Entry(i).FileSize = generation;
}

int Check(const std::string& path, std::size_t entries) {
    Catalogue catalogue;
    CatalogueSettings settings;
    try {
        LoadList(path, catalogue, settings);
    } catch (const std::exception&) {
        std::puts("BAD unreadable");
        return 1;
    }
    if (catalogue.size() != entries) {
        std::printf("BAD %zu entries\n", catalogue.size());
        return 1;
    }
    const long generation = catalogue.size() ? catalogue.Entry(0).FileSize : 0;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue.Entry(i).FileSize != generation) {
            std::puts("BAD mixed generations");
            return 1;
        }
    }
    if (ReadVersionNames(path).empty()) {
        std::puts("BAD versions lost");
        return 1;
    }
    std::printf("%ld\n", generation);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s save|check|make <file> <number>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    const long number = std::strtol(argv[3], nullptr, 10);
    try {
        if (mode == "check") return Check(path, static_cast<std::size_t>(number));
        Catalogue catalogue;
        CatalogueSettings settings = bench::CatalogueGenerator::Settings();
        if (mode == "make") {
            bench::WriteCatalogueFile(path, static_cast<std::size_t>(number), 1,
                                      platform::SystemFileWriter());
            LoadList(path, catalogue, settings);
            Mark(catalogue, 0);
        } else {
            LoadList(path, catalogue, settings);
            Mark(catalogue, number);
        }
        SaveList(path, catalogue, settings, platform::SystemFileWriter());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
