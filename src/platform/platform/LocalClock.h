#pragma once

#include <cstdint>
#include <ctime>

namespace tallowin::platform {

// A moment given in seconds since 1970 (UTC) as the local calendar time, by the system's time
// zone rules; all zero when the system cannot convert it.
std::tm LocalTime(std::int64_t unixSeconds);

}  // namespace tallowin::platform
