#pragma once

// Calendar days as the program's files count them. A date number is year * 10000 + month * 100 +
// day; a day number counts days since 30 December 1899, so 1 January 1900 is 2 and 0 stands for
// no valid date. Differences of day numbers are plain calendar arithmetic across months, years
// and leap days.

// Day number of a date number; 0 when the date is not valid or its year lies outside 1900-2069.
int DateToDayNumber(int date);
// Date number of a day number; 0 outside 2-65536 (1 January 1900 to 5 June 2079).
int DayNumberToDate(int dayNumber);
// Today's date number from the local clock.
int TodayDateNumber();
// Today's day number from the local clock.
int TodayDayNumber();
