/*
 * Turns yyyymmdd date numbers into Shift-JIS text, with years counted in Japanese eras. FormatDate
 * finds the era first, then splits the number into year, month and day and lets the style choose
 * the layout. The styles that show a weekday go through the day number, whose remainder by 7 picks
 * the name.
 */
#include "counter/Calendar.h"

#include <array>

#include "platform/Text.h"

namespace {
struct Era {
    const char8_t *name;
    const char *letter;
    const char *digit;
    int offset;
};

// The era of a date number, by comparing the whole number with the bounds; null before the first.
const Era *EraOf(int date) {
    static const Era meiji{u8"明治", "M", "1", 1867};
    static const Era taisho{u8"大正", "T", "2", 1911};
    static const Era showa{u8"昭和", "S", "3", 1925};
    static const Era heisei{u8"平成", "H", "4", 1988};
    if (date <= 19000000)
        return nullptr;
    // Each bound is the first day of the next era: 19120729 is still year 45 of the first era,
    // 19120730 is year 1 of the second.
    if (date < 19120730)
        return &meiji;
    if (date < 19261225)
        return &taisho;
    if (date < 19890108)
        return &showa;
    return &heisei;
}
} // namespace

std::string_view WeekdayName(int dayNumberMod7) {
    static const std::array<const std::string *, 7> names = {
        &Sjis(u8"土曜"), &Sjis(u8"日曜"), &Sjis(u8"月曜"), &Sjis(u8"火曜"),
        &Sjis(u8"水曜"), &Sjis(u8"木曜"), &Sjis(u8"金曜"),
    };
    // The second remainder keeps the index in range for negative input: -1 becomes 6, Friday.
    return *names[static_cast<std::size_t>((dayNumberMod7 % 7 + 7) % 7)];
}

std::string FormatDate(int date, int style) {
    const Era *era = EraOf(date);
    if (!era)
        return "?";
    const int y = date / 10000;
    const int m = date % 10000 / 100;
    const int d = date % 100;
    // The offset is the year before the era's first, so 1989 - 1988 gives year 1.
    const int eraYear = y - era->offset;
    const char *name = Sjis(era->name).c_str();
    switch (style) {
    case 0: return Format(Sjis(u8"%s%2d年%2d月").c_str(), name, eraYear, m);
    case 1: return Format(Sjis(u8"%s%2d(%4d)年%2d月").c_str(), name, eraYear, y, m);
    case 2: return Format(Sjis(u8"%s%2d年").c_str(), name, eraYear);
    case 3: return Format("%s%02d%02d%02d", era->letter, eraYear, m, d);
    case 4: return Format("%s%02d%02d%02d", era->digit, eraYear, m, d);
    case 8: return Format(Sjis(u8"%s%2d年%2d月%2d日").c_str(), name, eraYear, m, d);
    case 9:
        return Format(Sjis(u8"%s%2d年%2d月%2d日 %s").c_str(), name, eraYear, m, d,
                      std::string(WeekdayName(DateToDayNumber(date) % 7)).c_str());
    case 10:
        return Format(Sjis(u8"%4d年%2d月%2d日 %s").c_str(), y, m, d,
                      std::string(WeekdayName(DateToDayNumber(date) % 7)).c_str());
    default: return {};
    }
}
