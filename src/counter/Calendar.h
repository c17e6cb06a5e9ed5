#pragma once

// Day numbers, date numbers and date texts.
int DateToDayNumber(int date);
int DayNumberToDate(int dayNumber);
#include <string>
std::string FormatDate(int date, int style);
