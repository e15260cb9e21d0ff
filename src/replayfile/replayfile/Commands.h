#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace tallowin::replay {

inline constexpr std::uint8_t kLeaveGameCommand = 0x57;

// One command of the commands section: who gave it, on which frame, its type and parameters.
struct Command {
    std::uint32_t Frame = 0;
    std::uint8_t Player = 0;  // the network id of the player's slot
    std::uint8_t Type = 0;
    std::span<const std::uint8_t> Parameters;
};

// Length of the parameters of a command of `type` whose parameters start `rest`; nullopt when
// the length of that type is not known, or depends on bytes `rest` does not hold.
std::optional<std::size_t> CommandParameterLength(std::uint8_t type,
                                                  std::span<const std::uint8_t> rest);

struct CommandWalk {
    enum class End {
        Complete,        // every command of the section was read
        UnknownCommand,  // a command of a type whose length is not known: the rest is unread
        Broken,          // a block or a command runs past the end of its container
    };
    End end = End::Complete;
    std::size_t Commands = 0;  // commands read before the walk ended
    std::uint32_t Frame = 0;   // frame of the block where the walk ended early
    std::uint8_t Type = 0;     // the unknown command's type
};

// Reads the commands section: blocks of a frame number, a byte count and the commands of that
// frame. Stops at the first command whose length it cannot tell rather than guess.
CommandWalk WalkCommands(std::span<const std::uint8_t> section,
                         const std::function<void(const Command&)>& visit);

}  // namespace tallowin::replay
