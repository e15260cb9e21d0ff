/*
 * Converts between a TDateTime's time of day and QTime, dropping milliseconds in both directions.
 */
#include "view/QtTime.h"

namespace tallowin {

QTime ToQTime(TDateTime value) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    return QTime(hour, minute, second);
}

TDateTime FromQTime(const QTime& time) {
    TDateTime value = 0;
    TryEncodeTime(time.hour(), time.minute(), time.second(), 0, value);
    return value;
}

}  // namespace tallowin
