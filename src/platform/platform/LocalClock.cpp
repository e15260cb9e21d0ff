#include "platform/LocalClock.h"

namespace tallowin::platform {

std::tm LocalTime(std::int64_t unixSeconds) {
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0) return {};
#else
    if (::localtime_r(&seconds, &local) == nullptr) return {};
#endif
    return local;
}

TDateTime LocalDateTime(std::int64_t unixSeconds) {
    return CalendarToDateTime(LocalTime(unixSeconds));
}

}  // namespace tallowin::platform
