#include "counter/CountReport.h"
#include "counter/StepCounter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "counter/Calendar.h"
#include "counter/CountFile.h"
#include "platform/File.h"
#include "platform/Text.h"

namespace {
constexpr int kFirstRecordLine = 4;
constexpr std::size_t kRecordLineSize = 33;
// Where the day of the month and the count stand in a record line.
constexpr std::size_t kDayColumn = 20;
constexpr std::size_t kCountColumn = 28;
// Record line plus the longest month total fits easily.
constexpr std::size_t kLineBufferSize = 96;

// Writes v right-aligned in width columns ("%*lld" for v >= 0); returns the bytes written.
std::size_t PutNumber(char *out, long long v, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    std::size_t len = 0;
    for (int i = n; i < width; ++i)
        out[len++] = ' ';
    while (n > 0)
        out[len++] = digits[--n];
    return len;
}

std::size_t PutBytes(char *out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return bytes.size();
}

std::size_t PutMonthTotal(char *out, long long sum) {
    static const std::string &prefix = Sjis(u8"     月間集計 ");
    const std::size_t len = PutBytes(out, prefix);
    return len + PutNumber(out + len, std::max(sum, 0LL), 5);
}

// "00" to "99", for writing two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// "%2d" of 1 to 99.
void PutTwoColumns(char *out, int v) {
    std::memcpy(out, &kDigitPairs[static_cast<std::size_t>(2 * v)], 2);
    if (out[0] == '0')
        out[0] = ' ';
}

// "%5u" of 0 to 65535, without a branch on the number of digits (counts vary from day to day,
// so such branches are mispredicted often).
void PutCountColumns(char *out, unsigned v) {
    char digits[8] = {};
    digits[0] = static_cast<char>('0' + v / 10000);
    std::memcpy(digits + 1, &kDigitPairs[2 * (v / 100 % 100)], 2);
    std::memcpy(digits + 3, &kDigitPairs[2 * (v % 100)], 2);
    const unsigned leadingZeros = 4 - (v >= 10) - (v >= 100) - (v >= 1000) - (v >= 10000);
    std::uint64_t word;
    std::memcpy(&word, digits, sizeof word);
    // '0' - ' ' is 0x10: turns each leading '0' into a blank.
    word -= 0x1010101010ULL & ((1ULL << (8 * leadingZeros)) - 1);
    std::memcpy(out, &word, 5);
}

// Makes record lines for consecutive days: the line of the previous day is kept and only what
// changes from one day to the next is rewritten, so 60 years of days cost little more than
// copying them. Dates outside the years whose weekday the calendar knows take the general way.
class RecordLineMaker {
public:
    RecordLineMaker() {
        std::memset(m_line, ' ', sizeof m_line);
        PutBytes(m_line + 14, Sjis(u8"年"));
        PutBytes(m_line + 18, Sjis(u8"月"));
        PutBytes(m_line + 22, Sjis(u8"日"));
        for (int w = 0; w < 7; ++w)
            std::memcpy(m_weekdays[w], WeekdayName(w).data(), 2);
    }

    // Writes the line of a day into out (kLineBufferSize bytes) and returns its length;
    // dayOfMonth receives the day as the line shows it (0 when it shows none).
    std::size_t Make(char *out, int dayNumber, unsigned count, int &dayOfMonth) {
        if (dayNumber < 2 || dayNumber > 62093)
            return MakeGeneral(out, dayNumber, count, dayOfMonth);
        if (dayNumber != m_lastDayNumber + 1 || m_lastDayNumber < 0) {
            const int date = DayNumberToDate(dayNumber);
            SetMonth(date / 10000, date % 10000 / 100);
            m_day = date % 100;
            m_weekday = dayNumber % 7;
        } else {
            m_weekday = m_weekday == 6 ? 0 : m_weekday + 1;
            if (++m_day > m_daysInMonth) {
                m_day = 1;
                if (m_month == 12)
                    SetMonth(m_year + 1, 1);
                else
                    SetMonth(m_year, m_month + 1);
            }
        }
        m_lastDayNumber = dayNumber;
        dayOfMonth = m_day;
        std::memcpy(out, m_line, kRecordLineSize);
        PutTwoColumns(out + kDayColumn, m_day);
        std::memcpy(out + 25, m_weekdays[m_weekday], 2);
        PutCountColumns(out + kCountColumn, count);
        return kRecordLineSize;
    }

private:
    void SetMonth(int year, int month) {
        static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        m_year = year;
        m_month = month;
        m_daysInMonth =
            month == 2 && year % 4 == 0 && year != 1900 ? 29 : days[static_cast<std::size_t>(month - 1)];
        std::memcpy(m_line + 10, &kDigitPairs[static_cast<std::size_t>(2 * (year / 100))], 2);
        std::memcpy(m_line + 12, &kDigitPairs[static_cast<std::size_t>(2 * (year % 100))], 2);
        PutTwoColumns(m_line + 16, month);
    }

    std::size_t MakeGeneral(char *out, int dayNumber, unsigned count, int &dayOfMonth) {
        m_lastDayNumber = -1;
        const int date = DayNumberToDate(dayNumber);
        dayOfMonth = date % 100;
        const std::string dateText = FormatDate(date, 10).substr(0, 17);
        const std::string line = Format("          %17s %5u", dateText.c_str(), count);
        return PutBytes(out, line);
    }

    char m_line[kRecordLineSize];
    char m_weekdays[7][2];
    int m_lastDayNumber = -1;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_daysInMonth = 0;
    int m_weekday = 0;
};

std::string CumulativeLine(long long total) {
    return Format(Sjis(u8" Enter, ↓ を押した累積回数%s").c_str(), FormatCountField(total).c_str());
}

std::string PathLine(const std::string &countPath) {
    return Format(Sjis(u8" この累積回数を記録しているファイルは %s").c_str(),
                  PathForDisplay(countPath).c_str());
}

long long TotalOf(const countfile::Content &content) {
    long long total = 0;
    for (int k = 0; k < content.RecordCount(); ++k)
        total += content.Record(k);
    return total;
}

// Puts the text in place of line `index`, or adds it past the end, and notes which.
void PutLine(LineStore &lines, int index, std::string_view text, LinesUpdate &update) {
    if (static_cast<std::size_t>(index) < lines.size()) {
        lines.replace(static_cast<std::size_t>(index), text);
        update.Changed(index);
    } else {
        lines.push_back(text);
        update.Inserted(index);
    }
}

// A number read back from a record line's columns; 0 when they hold none.
long long NumberAt(std::string_view line, std::size_t column, std::size_t width) {
    long long v = 0;
    for (std::size_t i = column; i < column + width && i < line.size(); ++i) {
        if (line[i] >= '0' && line[i] <= '9')
            v = v * 10 + (line[i] - '0');
    }
    return v;
}

// The whole report: the heading lines, one line per day record, and the month totals on each
// month's latest line. When the file cannot be read, the heading's blank lines only.
void FillCountReport(LineStore &lines, const std::string &countPath) {
    {
        // The file is read before the old lines are freed: reading after would make the
        // allocator merge all their blocks first, which costs more than the whole read.
        countfile::Content content;
        try {
            content = countfile::Read(countPath);
        } catch (const FileError &) {
            lines.clear();
            for (int i = 0; i < kFirstRecordLine; ++i)
                lines.push_back("   ");
            throw;
        }
        lines.clear();
        for (int i = 0; i < kFirstRecordLine; ++i)
            lines.push_back("   ");
        const int firstDay = DateToDayNumber(content.firstDate);
        lines.replace(1, CumulativeLine(TotalOf(content)));
        lines.replace(2, PathLine(countPath));

        // Each line is added once its successor shows whether it ends a month.
        RecordLineMaker maker;
        char buffers[2][kLineBufferSize];
        char *previous = buffers[0];
        char *current = buffers[1];
        std::size_t previousLength = 0;
        long long monthSum = 0;
        const int records = content.RecordCount();
        for (int k = 0; k < records; ++k) {
            const unsigned count = content.Record(k);
            int day = 0;
            const std::size_t length = maker.Make(current, firstDay + k, count, day);
            if (k > 0) {
                if (day == 1) {
                    previousLength += PutMonthTotal(previous + previousLength, monthSum);
                    monthSum = 0;
                }
                lines.push_back(std::string_view(previous, previousLength));
            }
            monthSum += count;
            std::swap(previous, current);
            previousLength = length;
        }
        if (records > 0) {
            previousLength += PutMonthTotal(previous + previousLength, monthSum);
            lines.push_back(std::string_view(previous, previousLength));
        }
    }
}
} // namespace

std::string FormatCountField(long long n) {
    if (n < 1000)
        return Format("%9lld", n);
    if (n < 1000000)
        return Format("%5lld,%03lld", n / 1000, n % 1000);
    if (n < 10000000)
        return Format("%1lld,%03lld,%03lld", n / 1000000, n / 1000 % 1000, n % 1000);
    if (n < 1000000000)
        return Format("%9lld", n);
    return "?? over ?";
}

std::string CountRecordLine(int dayNumber, unsigned count) {
    char buffer[kLineBufferSize];
    int day = 0;
    RecordLineMaker maker;
    return std::string(buffer, maker.Make(buffer, dayNumber, count, day));
}

std::string MonthTotalText(long long sum) {
    char buffer[kLineBufferSize];
    return std::string(buffer, PutMonthTotal(buffer, sum));
}

void StepCounter::BuildCountReport(LineStore &lines) const { FillCountReport(lines, m_countPath); }

void StepCounter::RefreshCountReport(LineStore &lines, LinesUpdate &update) const {
    const countfile::Content content = countfile::Read(m_countPath);
    const int records = content.RecordCount();
    const int shown = static_cast<int>(lines.size()) - kFirstRecordLine;
    // Re-making the last two lines only works when at most one day was added since the report
    // was built and it is whole (a failed read leaves its heading only); otherwise days would be
    // missing or stale totals would remain.
    if (shown < 0 || records < shown || records > shown + 1 || lines[2] != PathLine(m_countPath)) {
        update.whole = true;
        FillCountReport(lines, m_countPath);
        return;
    }
    const int firstDay = DateToDayNumber(content.firstDate);
    RecordLineMaker maker;
    char buffer[kLineBufferSize];
    for (int k = std::max(records - 2, 0); k < records; ++k) {
        int day = 0;
        const std::size_t length = maker.Make(buffer, firstDay + k, content.Record(k), day);
        PutLine(lines, kFirstRecordLine + k, std::string_view(buffer, length), update);
    }
    PutLine(lines, 1, CumulativeLine(TotalOf(content)), update);

    const int last = static_cast<int>(lines.size()) - 1;
    if (last >= kFirstRecordLine) {
        std::string text(lines[static_cast<std::size_t>(last)].substr(0, kRecordLineSize));
        long long monthSum = 0;
        for (int i = last; i >= kFirstRecordLine; --i) {
            const std::string_view line = lines[static_cast<std::size_t>(i)];
            monthSum += NumberAt(line, kCountColumn, 5);
            if (NumberAt(line, kDayColumn, 2) == 1)
                break;
        }
        text += MonthTotalText(monthSum);
        PutLine(lines, last, text, update);
    }
}
