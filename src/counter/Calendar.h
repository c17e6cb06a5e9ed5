#pragma once

#include <string>
#include <string_view>

// Dates of the Enter counter. A date number is year * 10000 + month * 100 + day; a day number
// counts days since 30 December 1899, so 1 January 1900 is 2 and 0 stands for no valid date.

// Day number of a date number; 0 when the date is not valid or its year lies outside 1900-2069.
int DateToDayNumber(int date);
// Date number of a day number; 0 outside 2-65536 (1 January 1900 to 5 June 2079).
int DayNumberToDate(int dayNumber);

// The date as text (Shift-JIS) in one of the styles 0-4 and 8-10; "?" for a date before the
// first era, whatever the style; empty for any other style.
std::string FormatDate(int date, int style);

// Weekday name (Shift-JIS, 4 bytes) for a day number modulo 7: 0 is Saturday.
std::string_view WeekdayName(int dayNumberMod7);
