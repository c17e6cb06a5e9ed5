// The count file batch (StepCounter::UpdateCountFile) and the report (BuildCountReport, the
// view's OnShowEnterCount, RefreshCountReport) on arbitrary count files. Input: byte 0 the day
// (days after 1 January 2024), bytes 1-2 the pending steps, byte 3 the step that follows the
// report (days the clock moves on, steps), whether the header is taken as it is (bit 7) and
// whether the file is stretched to about the largest count file the program reads (bit 6, with
// byte 0 0xB0); then the count file. Missing bytes count as zero, so a file of any length down
// to none is tried. Unless the header is taken as it is, the first four bytes of the file become
// a valid date within about two years of the day, so that most runs have a day to count on. A
// stretched file holds some 150,000 records (its bytes, then zeros), just below or above the
// bound. The file left on disk and every report line are compared with a plain reading of the
// record layout.
#include "FuzzSupport.h"

#include <algorithm>

#include "counter/Calendar.h"
#include "counter/CountFile.h"
#include "counter/CountReport.h"
#include "counter/StepCounter.h"
#include "platform/Text.h"
#include "settings/Settings.h"

namespace {
struct Counts {
    int firstDay = 0;
    std::vector<unsigned> records;
};

Counts Parse(const std::string &file) {
    Counts c;
    const auto byte = [&file](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(file[i]));
    };
    const auto header = static_cast<int>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    c.firstDay = DateToDayNumber(header);
    for (std::size_t at = 4; at + 1 < file.size(); at += 2)
        c.records.push_back(byte(at) | byte(at + 1) << 8);
    return c;
}

// The file after one batch of `steps` on day `today`: records up to today (padding written at
// 4 + 2N), today's record grown, at most 65,535. False when the date lies before the file.
bool Batch(std::string &file, int today, int steps) {
    const Counts c = Parse(file);
    const long long n = static_cast<long long>(c.records.size());
    const long long pad = static_cast<long long>(today) - c.firstDay + 1 - n;
    if (pad > 0) {
        file.resize(static_cast<std::size_t>(4 + 2 * n));
        file.append(static_cast<std::size_t>(2 * pad), '\0');
    }
    if (c.firstDay > today)
        return false;
    const std::size_t at = 4 + 2 * static_cast<std::size_t>(today - c.firstDay);
    const unsigned old = static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
    const unsigned sum =
        static_cast<unsigned>(std::min<long long>(65535, old + static_cast<long long>(steps)));
    file[at] = static_cast<char>(sum & 0xFF);
    file[at + 1] = static_cast<char>(sum >> 8);
    return true;
}

std::string Field(long long n) {
    if (n >= 1000000000)
        return "?? over ?";
    std::string digits = std::to_string(n);
    if (n >= 1000 && n < 10000000) {
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), ",");
    }
    return std::string(9 - std::min<std::size_t>(9, digits.size()), ' ') + digits;
}

long long Digits(const std::string &line, std::size_t from, std::size_t width) {
    long long v = 0;
    for (std::size_t i = from; i < from + width && i < line.size(); ++i) {
        if (line[i] >= '0' && line[i] <= '9')
            v = v * 10 + (line[i] - '0');
    }
    return v;
}

// The whole report of a count file; month totals on each month's latest line, found by reading
// the day of the month back from the lines.
std::vector<std::string> Report(const std::string &file, const std::string &path) {
    const Counts c = Parse(file);
    long long total = 0;
    for (const unsigned r : c.records)
        total += r;
    std::vector<std::string> lines = {"   ", Sjis(u8" Enter, ↓ を押した累積回数") + Field(total),
                                      Sjis(u8" この累積回数を記録しているファイルは ") + path, "   "};
    for (std::size_t k = 0; k < c.records.size(); ++k) {
        std::string date = FormatDate(DayNumberToDate(c.firstDay + static_cast<int>(k)), 10).substr(0, 17);
        date.insert(0, 17 - date.size(), ' ');
        lines.push_back(std::string(10, ' ') + date + Format(" %5u", c.records[k]));
    }
    long long sum = 0;
    std::size_t target = lines.size() - 1;
    for (std::size_t i = lines.size() - 1; i >= 4; --i) {
        sum += Digits(lines[i], 28, 5);
        if (Digits(lines[i], 20, 2) == 1 || i == 4) {
            lines[target] += Sjis(u8"     月間集計 ") + Format("%5lld", sum);
            target = i - 1;
            sum = 0;
        }
    }
    return lines;
}

void CheckReport(const std::vector<std::string> &lines, const std::vector<std::string> &expected,
                 const char *what) {
    using fuzz::Require;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        // A month total is at least 19 bytes: five spaces, four kanji, a space and five columns.
        Require(lines[i].size() == 33 || lines[i].size() >= 33 + 19,
                "a record line is 33 bytes before its month total");
    }
    Require(lines == expected, what);
}

// The report as the view's list shows it: today's line selected.
void CheckReport(const LineList &list, const std::vector<std::string> &expected, const char *what) {
    CheckReport(list.Items(), expected, what);
    fuzz::Require(list.Selected() == list.GetCount() - 1, "the report selects today's line");
}

LocalTime Day(int dayNumber) {
    const int date = DayNumberToDate(dayNumber);
    return {date / 10000, date % 10000 / 100, date % 100, 12, 0, 0};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using fuzz::Require;
    const auto at = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
    int today = DateToDayNumber(20240101) + at(0);
    const int pending = at(1) | at(2) << 8;
    const int advance = at(3) & 3;
    const int steps = (at(3) >> 2) & 15;
    // A header that is no date makes every batch pad some 45,000 records, which takes seconds to
    // check: such a header is taken only with day 0xFF as well (the fuzzer finds it from the
    // comparison); any other header, a date or not, is taken as it is with bit 7.
    const bool raw = (at(3) & 0x80) != 0;
    const auto headerIsDate = [](const std::string &f) { return f.size() < 4 || Parse(f).firstDay != 0; };
    // Checking a stretched file takes long: only with this day as well, which the fuzzer finds
    // from the comparison.
    const bool stretched = (at(3) & 0x40) != 0 && at(0) == 0xB0;
    std::string file = size > 4 ? fuzz::Bytes(data + 4, size - 4) : std::string();
    if (stretched && file.size() >= 6) {
        const auto records =
            static_cast<std::size_t>(countfile::kMaxRecords) - 8 + static_cast<unsigned char>(file[4]) % 16;
        file.resize(4 + 2 * records + (static_cast<unsigned char>(file[5]) & 1), '\0');
    }
    if ((!raw || (!headerIsDate(file) && at(0) != 0xFF)) && file.size() >= 4) {
        const int first =
            today - 700 +
            (static_cast<unsigned char>(file[0]) | static_cast<unsigned char>(file[1]) << 8) % 800;
        const int date = DayNumberToDate(first);
        for (int b = 0; b < 4; ++b)
            file[static_cast<std::size_t>(b)] = static_cast<char>((date >> (8 * b)) & 0xFF);
    }

    fuzz::Scene scene(Day(today));
    DrillView &view = scene.Start();
    const std::string path = view.Counter().Path();
    Require(path == scene.dir.File("Pocopoco.cnt"), "a new start directory gets the default count file");
    // The counter under test takes over the view's count file while it is still one; the steps are
    // counted on it, and the view shows the report of the same file.
    SettingsFile settings;
    StepCounter counter;
    scene.Run([&] {
        settings.Open(scene.dir.File("Pocopoco.dat"));
        counter.CreateCountFile(path, scene.dir.Path().string(), settings, scene.desktop);
    });
    Require(counter.Path() == path, "a count file is taken over where it is");
    WriteBytes(path, file);
    scene.TakeBoxes();
    LineStore report;

    // A file over the bound is refused whole by the batch and by the report; nothing of it is read
    // into memory, and the steps wait.
    if (file.size() > countfile::kHeaderSize + 2 * countfile::kMaxRecords + 1) {
        for (int step = 0; step < pending; ++step)
            counter.CountStep();
        scene.Run([&] { counter.UpdateCountFile(scene.desktop); });
        scene.Run([&] { counter.BuildCountReport(report); });
        scene.Run([&] { view.OnShowEnterCount(); });
        const std::string refusal = FileErrorText(FileError(FileError::invalidFile, path));
        Require(scene.TakeBoxes() == std::vector<std::string>(3, refusal),
                "a count file over the bound is refused by the batch and both reports");
        Require(ReadBytes(path) == file, "a count file over the bound is left as it is");
        Require(counter.PendingSteps() == pending, "the steps wait when the count file is refused");
        Require(report.ToVector() == std::vector<std::string>(4, "   "), "a refused report shows no day");
        return 0;
    }

    // The batch.
    for (int step = 0; step < pending; ++step)
        counter.CountStep();
    scene.Run([&] { counter.UpdateCountFile(scene.desktop); });
    if (file.size() < 4) {
        Require(ReadBytes(path) == file, "a count file without a header is left as it is");
        Require(scene.desktop.boxes.size() == 1 && scene.desktop.boxes[0].icon == MessageIcon::stop &&
                    scene.desktop.boxes[0].text == FileErrorText(FileError(FileError::endOfFile, path)),
                "a count file without a header is reported as a file error");
        Require(counter.PendingSteps() == pending, "the steps of a failed batch are kept");
        return 0;
    }
    const std::string date = Sjis(u8"コンピュータの日付を確認してください");
    const bool counted = Batch(file, today, pending);
    Require(ReadBytes(path) == file, "the count file after a batch");
    Require(scene.TakeBoxes() == (counted ? std::vector<std::string>{} : std::vector<std::string>{date}),
            "the batch's message");
    Require(counter.PendingSteps() == (counted ? 0 : pending),
            "a batch takes the pending steps only when it counts them");
    if (stretched) {
        // The report of a file this long is checked by its length and its last day only: the
        // plain reading of every line would take most of the run.
        scene.Run([&] { counter.BuildCountReport(report); });
        Require(scene.TakeBoxes().empty(), "a count file within the bound is reported");
        const std::vector<std::string> full = Report(file, path);
        Require(report.size() == full.size() && report[report.size() - 1] == full.back(),
                "the report of a count file near the bound");
        return 0;
    }

    // The report, built after one more batch of what is still pending.
    const int left = counter.PendingSteps();
    scene.Run([&] {
        counter.UpdateCountFile(scene.desktop);
        counter.BuildCountReport(report);
    });
    const bool countedAgain = Batch(file, today, left);
    Require(ReadBytes(path) == file, "the count file after the report's batch");
    Require(scene.TakeBoxes() == (countedAgain ? std::vector<std::string>{} : std::vector<std::string>{date}),
            "the report's messages");
    const std::vector<std::string> before = Report(file, path);
    CheckReport(report.ToVector(), before, "the report shows every day of the file");

    // The same report in the view's list, after the view's own batch (it has no steps pending).
    scene.Run([&] { view.OnShowEnterCount(); });
    const bool countedByView = Batch(file, today, 0);
    Require(ReadBytes(path) == file, "the count file after the view's report");
    Require(scene.TakeBoxes() ==
                (countedByView ? std::vector<std::string>{} : std::vector<std::string>{date}),
            "the view's report's messages");
    Require(view.GetDictionary().Content() == ListContent::countReport, "the list shows the report");
    CheckReport(view.List(), Report(file, path), "the view's list shows the report");

    // A step while the report is shown, possibly days later.
    today += advance;
    scene.clock.clock().time = Day(today);
    for (int step = 0; step < steps; ++step)
        counter.CountStep();
    const int stepPending = counter.PendingSteps();
    scene.Run([&] {
        counter.UpdateCountFile(scene.desktop);
        LinesUpdate update;
        counter.RefreshCountReport(report, update);
    });
    const bool countedStep = Batch(file, today, stepPending);
    Require(ReadBytes(path) == file, "the count file after a step");
    Require(scene.TakeBoxes() == (countedStep ? std::vector<std::string>{} : std::vector<std::string>{date}),
            "the step's messages");
    std::vector<std::string> after = Report(file, path);
    if (after.size() - before.size() <= 1) {
        // At most one day added: the refresh re-makes only the last two record lines (without month
        // totals), keeps the lines above as they were shown, and puts the current month's total,
        // summed from the shown lines, on the last one.
        std::vector<std::string> shown = before;
        shown.resize(after.size());
        for (std::size_t i = std::max<std::size_t>(4, after.size() - std::min<std::size_t>(2, after.size()));
             i < after.size(); ++i)
            shown[i] = after[i].substr(0, 33);
        shown[1] = after[1];
        if (shown.size() > 4) {
            long long sum = 0;
            for (std::size_t i = shown.size() - 1; i >= 4; --i) {
                sum += Digits(shown[i], 28, 5);
                if (Digits(shown[i], 20, 2) == 1)
                    break;
            }
            shown.back() += Sjis(u8"     月間集計 ") + Format("%5lld", sum);
        }
        after = shown;
    }
    CheckReport(report.ToVector(), after, "the refreshed report");
    return 0;
}
