#pragma once

#include <string>

// Texts of the count report.

// A count in exactly 9 characters: thousands separators while they fit, "?? over ?" from
// 1,000,000,000 on.
std::string FormatCountField(long long n);

// The 33-byte line of one day: 10 spaces, the date in style 10 cut to 17 bytes (so only the
// first character of the weekday remains), a space and the count (0-65535) in 5 columns.
std::string CountRecordLine(int dayNumber, unsigned count);

// The month total appended to the line of a month's latest day.
std::string MonthTotalText(long long sum);
