/*
 * Fills a catalogue with varied but repeatable replay entries for the benchmarks. One mt19937
 * stream, seeded by `seed`, drives every random choice, and the entries are drawn from small fixed
 * tables of names, maps, versions and comment words. All the appending and filling happens inside
 * the callback given to `Rebuild`. With the same standard library, the same seed and count always
 * give the same contents.
 */
#pragma once

// A catalogue of the size to plan for (100,000 entries) with varied, repeatable contents, for
// the sort and paint benchmarks.

#include <array>
#include <random>
#include <string>

#include "catalogue/Catalogue.h"

namespace tallowin::bench {

inline void FillCatalogue(Catalogue& catalogue, std::size_t count, unsigned seed = 1) {
    static const std::array<const char*, 8> kNames = {"Boxer", "NaDa",   "Yellow", "Reach",
                                                      "July",  "Nal_rA", "Savior", "iloveoov"};
    static const std::array<const char*, 8> kMaps = {
        "Lost Temple", "Luna the Final",    "Python",           "The Hunters",
        "Blitz X",     "Ride of Valkyries", "Enter the Dragon", "Andromeda"};
    static const std::array<const char*, 4> kVersions = {"SOACraft", "1.08 alpha", "1.08", "1.08b"};
    static const std::array<const char*, 6> kWords = {"great", "macro", "game",
                                                      "with",  "a",     "comeback"};
    std::mt19937 random(seed);
    // Draws uniformly from 0 to n-1 and needs n of at least 1. Every draw comes from the one
    // shared engine, so adding or reordering a pick changes every entry after it.
    const auto pick = [&random](int n) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    catalogue.Rebuild([&](Catalogue& c) {
        c.AppendMany(count);
        for (std::size_t i = 0; i < count; ++i) {
            TReplayEntry& e = c.Entry(i);
            // The number goes up to 99999, so file names can repeat across entries, and both sides
            // can get the same name.
            e.FileName = "C:\\Games\\StarCraft\\Maps\\Replays\\" + std::string(kNames[pick(8)]) +
                         " vs " + kNames[pick(8)] + " " + std::to_string(pick(100000)) + ".rep";
            // The whole part runs from 36000 to 39999 and the fraction is k/1440 with k from 0 to
            // 1439; for example, draws of 100 and 720 give 36100.5.
            e.FileDate = 36000 + pick(4000) + pick(1440) / 1440.0;
            e.FileSize = pick(400000);
            e.GameType = pick(4);
            e.Rating = pick(11);
            // The largest value is 7199/86400, about 0.083.
            e.Length = (pick(2 * 3600)) / 86400.0;
            e.Map = kMaps[pick(8)];
            e.Platform = {pick(2) == 1, kVersions[pick(4)]};
            // Adds 0 to 19 words, each followed by a space; a draw of 0 leaves Comments as it was.
            for (int w = pick(20); w > 0; --w) e.Comments += std::string(kWords[pick(6)]) + " ";
            // All four winner and four loser slots are filled, each with a name and a value from 0
            // to 2.
            for (std::size_t slot = 0; slot < 4; ++slot) {
                e.Winners[slot] = {kNames[pick(8)], static_cast<std::uint8_t>(pick(3))};
                e.Losers[slot] = {kNames[pick(8)], static_cast<std::uint8_t>(pick(3))};
            }
        }
    });
}

}  // namespace tallowin::bench
