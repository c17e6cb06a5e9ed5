#pragma once

#include <string>
#include <string_view>

#include "platform/DayNumber.h"

// Dates of the Enter counter, in the day numbers of platform/DayNumber.h.

// The date as text (Shift-JIS) in one of the styles 0-4 and 8-10; "?" for a date before the
// first era, whatever the style; empty for any other style.
std::string FormatDate(int date, int style);

// Weekday name (Shift-JIS, 4 bytes) for a day number modulo 7: 0 is Saturday.
std::string_view WeekdayName(int dayNumberMod7);
