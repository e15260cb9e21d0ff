#pragma once

#include <cstdint>
#include <string>

namespace tallowin::replay {

// English names of the game's unit types, technologies and upgrades by the ids the commands
// carry. An id the game does not define gives "unit 250", "tech 60", "upgrade 70".
std::string UnitName(std::uint16_t id);
std::string TechName(std::uint8_t id);
std::string UpgradeName(std::uint8_t id);

}  // namespace tallowin::replay
