#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replayfile/Container.h"

namespace tallowin::replay {

// Race codes as the file writes them (the catalogue numbers races differently).
enum ReplayRace : std::uint8_t { kReplayZerg = 0, kReplayTerran = 1, kReplayProtoss = 2 };

// Game type codes of the header.
enum ReplayGameType : std::uint16_t {
    kMelee = 2,
    kFreeForAll = 3,
    kOneOnOne = 4,
    kCaptureTheFlag = 5,
    kGreed = 6,
    kSlaughter = 7,
    kSuddenDeath = 8,
    kLadder = 9,
    kUseMapSettings = 10,
    kTeamMelee = 11,
    kTeamFreeForAll = 12,
    kTeamCaptureTheFlag = 13,
    kTopVsBottom = 15,
};

struct ReplayPlayer {
    int Slot = 0;                 // 0..11, the position of its record in the header
    std::int32_t NetworkId = -1;  // the player byte of its commands
    bool Computer = false;
    std::uint8_t Race = 0;      // replay race code
    std::uint8_t TeamByte = 0;  // as the header holds it, whether or not the game type uses it
    std::string Name;           // UTF-8
    bool Left = false;          // a Leave Game command of this player was seen
};

// Players grouped as the game type groups them, in the order the facts list them.
struct ReplayTeam {
    int Number = 0;                    // the team byte, or a running number for one-player teams
    std::vector<std::size_t> Players;  // indices into ReplayFacts::Players, in slot order
    int Leavers = 0;                   // players of the team seen leaving the game
};

struct WinnerEstimate {
    enum class State { NotEstimated, Known, Unknown };
    State state = State::NotEstimated;
    std::optional<std::size_t> Team;  // index into ReplayFacts::Teams when Known
    std::string Reason;               // plain words, why the winner is unknown
};

struct ReplayFacts {
    Generation Format = Generation::Legacy;
    std::uint8_t Engine = 0;  // 0 StarCraft, 1 Brood War
    bool BroodWar() const { return Engine == 1; }
    std::uint32_t Frames = 0;
    std::uint32_t StartTime = 0;  // Unix seconds
    std::string Title;
    std::string MapName;  // formatting bytes removed
    std::uint16_t MapWidth = 0;
    std::uint16_t MapHeight = 0;
    std::uint8_t AvailableSlots = 0;
    std::uint8_t Speed = 0;
    std::uint16_t GameType = 0;
    std::uint16_t GameSubType = 0;
    std::string Host;
    std::vector<ReplayPlayer> Players;    // observers and empty slots left out, computers kept
    std::vector<ReplayPlayer> Observers;  // the observers' slots, for who gave which commands
    std::vector<ReplayTeam> Teams;
    WinnerEstimate Winner;
    std::optional<std::size_t> CommandCount;  // commands walked, when the estimate ran
    std::vector<std::string> Tags;            // tagged sections of 1.21+ files, in file order
    // The game's identity (GameIdentityKey), taken before the longer names of 1.18+ files
    // replace the header's: a header read alone gives the same.
    std::string IdentityKey;
};

}  // namespace tallowin::replay
