#include "counter/Calendar.h"

int DateToDayNumber(int) { return 0; }
int DayNumberToDate(int) { return 0; }
std::string FormatDate(int, int) { return {}; }
