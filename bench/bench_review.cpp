// Testing oneself on a full dictionary with a full review file: reading the review file at
// start, the time a grade adds to a step, building the sequences of today's misses (Ctrl+M) and
// of today's review (Ctrl+R), what the due count adds to the start, and the practice calendar's
// pictures of sixty years of answers.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/DayNumber.h"
#include "platform/File.h"
#include "review/ReviewFile.h"
#include "review/ReviewLog.h"
#include "settings/Settings.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

namespace {
constexpr int kLines = 30001;
constexpr int kPairs = 30000;

std::string Line(int i) {
    return "word" + std::to_string(i) + " " + SJ("単語の意味 その") + std::to_string(i);
}

// A review file of kPairs pairs of the dictionary at `dictionary`, every 300th missed today and
// every 7th else due today.
std::string MakeReviewFile(const std::string &dictionary) {
    review::ReviewData data;
    const int d = data.DictionaryIndex(dictionary);
    const int today = TodayDayNumber();
    for (int i = 0; i < kPairs; ++i) {
        const bool missed = i % 300 == 0;
        const int due = missed ? today + 1 : i % 7 == 0 ? today : today + 4;
        data.AddPair(
            d, ToUtf8(Line(i), TextEncoding::shiftJis),
            {missed ? 1 : 3, due, 3, missed ? 1u : 0u, missed ? today : due - 4, 0, missed ? 1u : 0u});
    }
    for (int day = today - 21900; day <= today; ++day) // sixty years of days
        data.AddToDay(day, 30, 5);
    return review::Write(data);
}

struct Scene {
    Scene(bool grading) {
        std::string dictionary;
        for (int i = 0; i < kLines; ++i)
            dictionary += Line(i) + "\r\n";
        const std::string path = dir.File("dict.txt");
        WriteBytes(path, dictionary);
        settings::Create(dir.File("Pocopoco.dat"));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath,
                             settings::PathFieldBytes(path));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::selfGrading,
                             std::string(1, grading ? '\0' : '\1'));
        WriteBytes(dir.File("Pocopoco.rev"), MakeReviewFile(path));
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
    }
    TempDir dir;
    ScriptedDesktop desktop;
    std::unique_ptr<DrillView> view;
};

void BM_ReadReviewFile(benchmark::State &state) {
    TempDir dir;
    ScriptedDesktop desktop;
    const std::string path = dir.File("Pocopoco.rev");
    WriteBytes(path, MakeReviewFile(dir.File("dict.txt")));
    std::size_t heap = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        ReviewLog log;
        log.Open(path, desktop);
        heap = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(log.Data().PairCount());
    }
    // What the pairs keep in memory for the run.
    state.counters["heap_bytes"] = static_cast<double>(heap);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadReviewFile)->Unit(benchmark::kMillisecond);

// A question and its answer, then Enter again: with grading on, that Enter records ○ first.
void BM_StepAnswerAndGrade(benchmark::State &state) {
    Scene scene(state.range(0) != 0);
    scene.view->OnEnter();
    for (auto _ : state) {
        scene.view->OnEnter(); // the answer
        scene.view->OnEnter(); // ○ (when grading), then the next question
    }
    scene.desktop.ClearBoxes();
}
BENCHMARK(BM_StepAnswerAndGrade)->Arg(0)->Arg(1)->ArgNames({"grading"})->Unit(benchmark::kMicrosecond);

void BM_PracticeMisses(benchmark::State &state) {
    Scene scene(true);
    for (auto _ : state)
        scene.view->OnPracticeMisses();
    state.counters["items"] = scene.view->Practice().Count();
}
BENCHMARK(BM_PracticeMisses)->Unit(benchmark::kMillisecond);

// Ctrl+R: the whole dictionary's sequence, the plan over its 30,001 pairs, the review's order.
void BM_TodaysReview(benchmark::State &state) {
    Scene scene(true);
    for (auto _ : state)
        scene.view->OnTodaysReview();
    state.counters["items"] = scene.view->Practice().Count();
}
BENCHMARK(BM_TodaysReview)->Unit(benchmark::kMillisecond);

// What the due count adds to the start and to the choice of a dictionary: the keys of the
// built sequence's 30,001 pairs, planned against the 30,000 of the review file.
void BM_DueCount(benchmark::State &state) {
    Scene scene(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view->DueToday().due.size());
}
BENCHMARK(BM_DueCount)->Unit(benchmark::kMillisecond);

// The practice calendar's pictures: steps and sixty years of answers, and the dictionary's boxes.
void BM_CalendarPictures(benchmark::State &state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.view->OnShowPracticeCalendar();
        state.PauseTiming();
        scene.desktop.calendars.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarPictures)->Unit(benchmark::kMillisecond);
} // namespace
