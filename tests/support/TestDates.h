#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalogue/DateTime.h"
#include "catalogue/ReplayEntry.h"

namespace tallowin::test {

// Dates and times for fixtures; a value the calendar cannot hold fails the test.
inline TDateTime Date(int year, int month, int day) {
    TDateTime value = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, value)) << year << '-' << month << '-' << day;
    return value;
}

inline TDateTime Time(int hour, int minute, int second) {
    TDateTime value = 0;
    EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, value))
        << hour << ':' << minute << ':' << second;
    return value;
}

// The 1X1 entry of the catalogue file's example (D:\Replays\final.rep), with a given replay path.
inline TReplayEntry ExampleEntry(std::string fileName = "D:\\Replays\\final.rep") {
    TReplayEntry e;
    e.FileName = std::move(fileName);
    e.FileDate = Date(2001, 12, 5);
    e.FileSize = 912;
    e.Length = Time(0, 30, 0);
    e.Map = "The Lost Temple";
    e.Platform = {true, "1.08b"};
    e.Rating = 7;
    e.Winners[0] = {"Alpha", kProtoss};
    e.Losers[0] = {"Beta", kZerg};
    return e;
}

}  // namespace tallowin::test
