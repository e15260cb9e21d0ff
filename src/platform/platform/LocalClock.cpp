#include "platform/LocalClock.h"

#include <chrono>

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

int CurrentYear() {
    // Every two-digit year of a catalogue load may ask, so the answer is kept until the local
    // year ends, or until the clock is set back before the year began.
    thread_local std::time_t yearStart = 1;
    thread_local std::time_t nextYearStart = 0;
    thread_local int year = 0;
    const std::time_t now = std::time(nullptr);
    if (now >= yearStart && now < nextYearStart) return year;

    const std::tm local = LocalTime(now);
    if (local.tm_mday == 0) {  // the zero calendar: the system could not convert it
        namespace chr = std::chrono;
        const chr::year_month_day utc{chr::floor<chr::days>(chr::system_clock::now())};
        return static_cast<int>(utc.year());
    }
    year = local.tm_year + 1900;
    std::tm start{};
    start.tm_year = local.tm_year;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    std::tm next = start;
    next.tm_year += 1;
    yearStart = std::mktime(&start);
    nextYearStart = std::mktime(&next);
    return year;
}

}  // namespace tallowin::platform
