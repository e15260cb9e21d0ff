/*
 * Turns a game type code into the number of team slots in use; the code is widened before adding
 * 1, so INT32_MAX cannot overflow.
 */
#include "catalogue/ReplayEntry.h"

#include <algorithm>

namespace tallowin {

int SlotsInUse(std::int32_t gameType) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{gameType} + 1, 1, kTeamSlots));
}

bool SlotInUse(std::int32_t gameType, int slot) { return slot >= 1 && slot <= SlotsInUse(gameType); }

}  // namespace tallowin
