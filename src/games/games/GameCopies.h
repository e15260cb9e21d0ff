#pragma once

#include <string>

#include "catalogue/FileIo.h"

namespace tallowin {

struct GameCopy {
    std::string Path;     // the copy that holds the game
    bool Made = false;    // false when an earlier copy already held it
};

// Keeps the game that `lastReplay` (StarCraft's LastReplay.rep) holds now: copies it beside
// itself under a name made from its facts ("2026-12-13 2130 TvZ Fighting Spirit.rep"), unless a
// replay of that folder already holds the same game. A replay whose facts cannot be read is named
// by its file's time alone. Throws ReadError or WriteError when the copy cannot be made.
GameCopy KeepGame(const std::string& lastReplay, AtomicFileWriter& writer);

}  // namespace tallowin
