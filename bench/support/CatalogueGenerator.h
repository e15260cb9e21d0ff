#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/FileIo.h"

namespace tallowin::bench {

// Builds catalogues that look like a real player's: all four game types (1X1 most often), long
// replay paths, plausible player names and maps, ratings, versions and comments from none to a
// few that run over many lines. The same seed always gives the same catalogue.
class CatalogueGenerator final {
public:
    explicit CatalogueGenerator(std::uint64_t seed = 1) : state_(seed) {}

    // Appends `count` entries (with one reset notification).
    void Fill(Catalogue& catalogue, std::size_t count);
    TReplayEntry Entry();

    // A StarCraft version name and its "folder|registry file" value.
    static std::vector<std::pair<std::string, std::string>> Versions();
    static CatalogueSettings Settings();

private:
    std::uint64_t Next();
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }
    std::string Comment();
    std::string Path(const TReplayEntry& e);

    std::uint64_t state_;
    std::size_t serial_ = 0;
};

// Writes a complete Replays.dat: the versions section, then what SaveList writes for a
// generated catalogue of `count` entries.
void WriteCatalogueFile(const std::string& path, std::size_t count, std::uint64_t seed,
                        AtomicFileWriter& writer);

}  // namespace tallowin::bench
