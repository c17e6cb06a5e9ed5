// Speed of the Enter counter on a count file kept for 60 years (21,915 days): the report, one
// batch, one refresh and a whole step follow-up, against reading the same file raw and against
// adding the report's lines to the list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "counter/Calendar.h"
#include "counter/StepCounter.h"
#include "platform/File.h"
#include "settings/Settings.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

namespace {
constexpr int kDays = 21915;
constexpr int kFirstDate = 19640101;

LocalTime LastDay() {
    const int date = DayNumberToDate(DateToDayNumber(kFirstDate) + kDays - 1);
    return {date / 10000, date % 10000 / 100, date % 100, 12, 0, 0};
}

// A start directory whose count file holds 60 years of days, today being the last, a view
// started there, and a step counter on the same count file for the batches (the view counts
// steps only when the learner steps through a dictionary).
class Bench {
public:
    static Bench &Get() {
        static Bench bench;
        return bench;
    }

    DrillView &View() { return *m_view; }
    StepCounter &Counter() { return m_counter; }
    const std::string &CountPath() const { return m_countPath; }

    ScriptedDesktop desktop;

private:
    Bench() : m_clock(LastDay()) {
        std::string bytes = settings::Int32Bytes(kFirstDate);
        unsigned seed = 1;
        for (int k = 0; k < kDays; ++k) {
            seed = seed * 1103515245u + 12345u;
            const unsigned count = (seed >> 16) % 1000;
            bytes += static_cast<char>(count & 0xFF);
            bytes += static_cast<char>(count >> 8);
        }
        m_countPath = m_dir.File("Pocopoco.cnt");
        WriteBytes(m_countPath, bytes);
        m_view = std::make_unique<DrillView>(desktop);
        m_view->OnStart();
        m_settings.Open(m_dir.File("Pocopoco.dat"));
        m_counter.CreateCountFile(m_countPath, m_dir.Path().string(), m_settings, desktop);
    }

    TempDir m_dir;
    ClockScope m_clock;
    std::string m_countPath;
    std::unique_ptr<DrillView> m_view;
    SettingsFile m_settings;
    StepCounter m_counter;
};

// The floor: the count file opened, read whole into memory and closed.
void BM_ReadRaw(benchmark::State &state) {
    const std::string &path = Bench::Get().CountPath();
    std::string content;
    for (auto _ : state) {
        File file(path, File::Mode::read);
        content.resize(static_cast<std::size_t>(file.GetLength()));
        file.Read(content.data(), content.size());
        file.Close();
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMicrosecond);

// What holding the lines costs: emptying a store and adding the report's own lines, made
// beforehand.
void BM_AddLinesToList(benchmark::State &state) {
    DrillView &view = Bench::Get().View();
    view.OnShowEnterCount();
    const std::vector<std::string> lines = view.List().Items();
    LineStore store;
    for (auto _ : state) {
        store.clear();
        for (const auto &line : lines)
            store.push_back(line);
    }
    state.counters["lines"] = static_cast<double>(store.size());
}
BENCHMARK(BM_AddLinesToList)->Unit(benchmark::kMicrosecond);

// Goal: within 5 x BM_ReadRaw + BM_AddLinesToList.
void BM_Report(benchmark::State &state) {
    DrillView &view = Bench::Get().View();
    for (auto _ : state)
        view.OnShowEnterCount();
    state.counters["lines"] = view.List().GetCount();
}
BENCHMARK(BM_Report)->Unit(benchmark::kMicrosecond);

// Goal for each of the following: within 3 x BM_ReadRaw.
void BM_Batch(benchmark::State &state) {
    Bench &bench = Bench::Get();
    StepCounter &counter = bench.Counter();
    for (auto _ : state) {
        counter.CountStep();
        counter.UpdateCountFile(bench.desktop);
    }
}
BENCHMARK(BM_Batch)->Unit(benchmark::kMicrosecond);

void BM_Refresh(benchmark::State &state) {
    Bench &bench = Bench::Get();
    DrillView &view = bench.View();
    view.OnShowEnterCount();
    LineStore lines;
    bench.Counter().BuildCountReport(lines);
    for (auto _ : state) {
        LinesUpdate update;
        bench.Counter().RefreshCountReport(lines, update);
    }
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

// The follow-up of one step while the report is shown.
void BM_StepFollowUp(benchmark::State &state) {
    Bench &bench = Bench::Get();
    DrillView &view = bench.View();
    StepCounter &counter = bench.Counter();
    view.OnShowEnterCount();
    LineStore lines;
    counter.BuildCountReport(lines);
    for (auto _ : state) {
        counter.CountStep();
        counter.UpdateCountFile(bench.desktop);
        LinesUpdate update;
        counter.RefreshCountReport(lines, update);
    }
}
BENCHMARK(BM_StepFollowUp)->Unit(benchmark::kMicrosecond);
} // namespace
