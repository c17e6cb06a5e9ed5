/*
 * Checks the conversions between yyyymmdd integers and day numbers, and the text made from a date
 * in numbered styles. Day 2 is 1 January 1900, and 0 stands for no valid result in both
 * directions. The two conversions have different upper limits, so they are inverses only over the
 * range that the round trip walks. Weekday text rests on the same day numbers.
 */
#include <gtest/gtest.h>

#include "counter/Calendar.h"
#include "support/TestSupport.h"

// 1900 is no leap year, so 28 February is 60 and 1 March is 61. Dates from 2070 on give 0, as do
// impossible ones.
TEST(Calendar, DateToDayNumber) {
    const struct {
        int date;
        int day;
    } cases[] = {
        {19000101, 2},     {19000228, 60},   {19000229, 0},     {19000301, 61}, {19001231, 366},
        {19010101, 367},   {19040229, 1521}, {20000229, 36585}, {20010229, 0},  {20010401, 36982},
        {20691231, 62093}, {20700101, 0},    {18991231, 0},     {20010431, 0},  {20010631, 0},
        {20010931, 0},     {20011131, 0},    {20011231, 37256}, {20010001, 0},  {20011301, 0},
        {20010100, 0},     {20010132, 0},    {20040230, 0},     {0, 0},         {-20010401, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateToDayNumber(c.date), c.day) << c.date;
}

// This direction runs past 2069, up to day 65536.
TEST(Calendar, DayNumberToDate) {
    const struct {
        int day;
        int date;
    } cases[] = {
        {1, 0},
        {2, 19000101},
        {60, 19000228},
        {61, 19000301},
        {366, 19001231},
        {367, 19010101},
        {1521, 19040229},
        {36585, 20000229},
        {36982, 20010401},
        {62093, 20691231},
        {62094, 20700101},
        {65536, 20790605},
        {65537, 0},
        {0, 0},
        {-5, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DayNumberToDate(c.day), c.date) << c.day;
}

TEST(Calendar, RoundTripOverTheWholeRange) {
    int previous = 0;
    // Stops at 62093 (20691231), since the next day converts to 20700101, which converts back to
    // 0.
    for (int n = 2; n <= 62093; ++n) {
        const int date = DayNumberToDate(n);
        ASSERT_EQ(DateToDayNumber(date), n) << date;
        // Dates must strictly rise, so no two day numbers may share one.
        ASSERT_GT(date, previous) << n;
        previous = date;
    }
}

// The weekday follows the day number modulo 7: 20010401 is 36982, remainder 1, Sunday. 20750101
// converts to 0, hence Saturday.
TEST(Calendar, FormatDateStyles) {
    const struct {
        int date;
        int style;
        const char *text; // UTF-8
    } cases[] = {
        {20010401, 0, "平成13年 4月"},
        {20010401, 1, "平成13(2001)年 4月"},
        {20010401, 2, "平成13年"},
        {20010401, 3, "H130401"},
        {20010401, 4, "4130401"},
        {20010401, 8, "平成13年 4月 1日"},
        {20010401, 9, "平成13年 4月 1日 日曜"},
        {20010401, 10, "2001年 4月 1日 日曜"},
        {19000101, 10, "1900年 1月 1日 月曜"},
        {19000106, 10, "1900年 1月 6日 土曜"},
        {19000107, 9, "明治33年 1月 7日 日曜"},
        {19000102, 10, "1900年 1月 2日 火曜"},
        {19000103, 10, "1900年 1月 3日 水曜"},
        {19000104, 10, "1900年 1月 4日 木曜"},
        {19000105, 10, "1900年 1月 5日 金曜"},
        {20240101, 8, "平成36年 1月 1日"},
        {20190501, 2, "平成31年"},
        {19300615, 3, "S050615"},
        {19150101, 4, "2040101"},
        {20011231, 1, "平成13(2001)年12月"},
        // Not a date: the weekday of day number 0 is Saturday.
        {20010230, 10, "2001年 2月30日 土曜"},
        {20750101, 9, "平成87年 1月 1日 土曜"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDate(c.date, c.style), SJ(c.text)) << c.date << " style " << c.style;
}

// The last row has month 0 yet still gets an era, so a valid date is not required here.
TEST(Calendar, EraBounds) {
    const struct {
        int date;
        const char *text;
    } cases[] = {
        {19000101, "明治33年"}, {19120729, "明治45年"}, {19120730, "大正 1年"}, {19261224, "大正15年"},
        {19261225, "昭和 1年"}, {19890107, "昭和64年"}, {19890108, "平成 1年"}, {19000001, "明治33年"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDate(c.date, 2), SJ(c.text)) << c.date;
}

// The missing era outranks the style: even unknown styles give "?" here, not empty text.
TEST(Calendar, NoEraGivesQuestionMarkInEveryStyle) {
    for (int date : {18991231, 19000000, 0, -1})
        for (int style : {-1, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11})
            EXPECT_EQ(FormatDate(date, style), "?") << date << " style " << style;
}

TEST(Calendar, UnknownStylesGiveEmptyText) {
    for (int style : {5, 6, 7, 11, -1, 100})
        EXPECT_EQ(FormatDate(20010401, style), "") << style;
}
