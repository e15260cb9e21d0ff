#pragma once

#include <cstdint>
#include <ctime>

#include "catalogue/DateTime.h"

namespace tallowin::platform {

// A moment given in seconds since 1970 (UTC) as the local calendar time, by the system's time
// zone rules; all zero when the system cannot convert it.
std::tm LocalTime(std::int64_t unixSeconds);

// The same moment as a local date and time; 0 when it lies outside years 1 to 9999 or the
// system cannot convert it.
TDateTime LocalDateTime(std::int64_t unixSeconds);

// The local calendar year now.
int CurrentYear();

}  // namespace tallowin::platform
