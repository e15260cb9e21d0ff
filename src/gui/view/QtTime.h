#pragma once

#include <QTime>

#include "catalogue/DateTime.h"

namespace tallowin {

// The time of day of a value, to whole seconds, for the time edits of the dialogs.
QTime ToQTime(TDateTime value);

// A time edit's value as the time of day it stands for (its date part 0).
TDateTime FromQTime(const QTime& time);

}  // namespace tallowin
