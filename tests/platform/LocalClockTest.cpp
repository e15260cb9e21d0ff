/*
 * Checks LocalDateTime, which turns seconds since 1970 into a local TDateTime, under fixed POSIX
 * zone rules set through TZ. The fixture keeps the caller's TZ and restores it after each test.
 * Stamps out of range give 0.
 */
#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "support/TestDates.h"

namespace tallowin::platform {
namespace {

using test::Date;
using test::Time;

// Fixes the zone through TZ (a POSIX rule, so no zone files are needed) for one test.
class LocalZone : public ::testing::Test {
protected:
#ifdef _WIN32
    // Windows' TZ knows no rules for summer time.
    void SetUp() override { GTEST_SKIP() << "POSIX zone rules"; }
    void SetZone(const char*) {}
#else
    void SetZone(const char* rule) {
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadZone_)
            ::setenv("TZ", savedZone_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
#endif

private:
    // Member initializers run when the fixture is built, before SetUp, so the outer TZ is saved
    // before any test changes it. hadZone_ is declared first so that savedZone_ can use it.
    bool hadZone_ = std::getenv("TZ") != nullptr;
    std::string savedZone_ = hadZone_ ? std::getenv("TZ") : "";
};

TEST_F(LocalZone, FileStampsBecomeLocalDatesAndTimes) {
    struct Case {
        const char* zone;
        std::int64_t unixSeconds;
        TDateTime local;
    } cases[] = {
        {"UTC0", 0, Date(1970, 1, 1)},
        {"UTC0", 1'007'559'909, Date(2001, 12, 5) + Time(13, 45, 9)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'007'559'909, Date(2001, 12, 5) + Time(14, 45, 9)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 993'736'800, Date(2001, 6, 28) + Time(16, 0, 0)},
        {"EST5EDT,M4.1.0,M10.5.0", 0, Date(1969, 12, 31) + Time(19, 0, 0)},
        {"UTC0", -2'209'161'600 - 86'400 + 21'600, Date(1899, 12, 29) - Time(6, 0, 0)},
    };
    // CET is one hour ahead in December and two in June's summer time: 993736800 is 14:00 UTC and
    // reads as 16:00. EST puts 0 at 19:00 on the previous day.
    for (const auto& c : cases) {
        SetZone(c.zone);
        // The last case lies before day zero, where the expected value subtracts the time from the
        // date instead of adding it.
        EXPECT_EQ(LocalDateTime(c.unixSeconds), c.local)
            << c.zone << ' ' << c.unixSeconds;
    }
    SetZone("UTC0");
    // A stamp past year 9999 gives 0, and so does the largest int64, which must not overflow on
    // the way.
    EXPECT_EQ(LocalDateTime(253'402'300'800), 0) << "year 10000";
    EXPECT_EQ(LocalDateTime(std::numeric_limits<std::int64_t>::max()), 0);
}

}  // namespace
}  // namespace tallowin::platform
