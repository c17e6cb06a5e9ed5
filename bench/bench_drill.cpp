// Speed of the drill on a full dictionary: loading, building the practice sequence in file
// order and in random order, and one forward step, against reading the file raw.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "drill/PracticeSequence.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

namespace {
constexpr int kFullDictionary = 30001;

// A dictionary of word lines, one-line and two-line example sentences and comments, some of
// them marked with an asterisk.
std::string MakeDictionary(int lines) {
    std::string out;
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 8) {
        case 0: out += "word" + n + " " + SJ("単語の意味 その") + n; break;
        case 1: out += "*marked" + n + SJ("　印の付いた単語"); break;
        case 2: out += "  This is example sentence number " + n + ". " + SJ("これは例文です。"); break;
        case 3: out += "  *A marked example, number " + n + ". " + SJ("印の付いた例文です。"); break;
        case 4: out += "  A sentence whose translation follows on line " + n + "."; break;
        case 5: out += SJ("　　その訳文が次の行にあります。"); break;
        case 6: out += "/ comment " + n; break;
        default: out += "phrasal verb " + n + " " + SJ("句動詞"); break;
        }
        out += "\r\n";
    }
    return out;
}

// One start directory holding the dictionaries; a view per dictionary size, started there with
// the dictionary chosen. The loads and builds run on the subsystems themselves (the view loads and
// builds only inside larger commands): a dictionary over a list of its own, and a practice
// sequence working in the start directory.
struct Drill {
    std::string path;
    std::unique_ptr<DrillView> view;
};

class Bench {
public:
    static Bench &Get() {
        static Bench bench;
        return bench;
    }

    Drill &ForLines(int lines) {
        auto &drill = m_drills[lines];
        if (!drill.view) {
            drill.path = m_dir.File("dict" + std::to_string(lines) + ".txt");
            WriteBytes(drill.path, MakeDictionary(lines));
            // Each view starts in a folder of its own: a start folder serves one program at a time.
            const std::filesystem::path start = m_dir.Path() / ("start" + std::to_string(lines));
            std::filesystem::create_directory(start);
            const std::filesystem::path before = std::filesystem::current_path();
            std::filesystem::current_path(start);
            drill.view = std::make_unique<DrillView>(desktop);
            drill.view->OnStart();
            std::filesystem::current_path(before);
            desktop.fileDialogAnswers = {drill.path};
            drill.view->OnChooseDictionary();
            desktop.ClearBoxes();
        }
        return drill;
    }

    // The full dictionary written in UTF-8.
    const std::string &Utf8Path() {
        if (m_utf8Path.empty()) {
            m_utf8Path = m_dir.File("dictUtf8.txt");
            WriteBytes(m_utf8Path, Cp932ToUtf8(MakeDictionary(kFullDictionary)));
        }
        return m_utf8Path;
    }

    ScriptedDesktop desktop;
    Form form;
    LineList &list = form.Add<LineList>(Control::dictionaryList);
    Dictionary dictionary{desktop, list};
    PracticeSequence practice;

private:
    Bench() { practice.SetWorkingFolder(m_dir.Path().string()); }

    TempDir m_dir;
    std::map<int, Drill> m_drills;
    std::string m_utf8Path;
};

// The form's options with the order of the given radio button.
PracticeOptions InOrder(Control buttonId) {
    PracticeOptions options;
    options.randomOrder = buttonId == Control::randomOrder;
    return options;
}

void BM_ReadRaw(benchmark::State &state) {
    const Drill &drill = Bench::Get().ForLines(kFullDictionary);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string content = ReadWholeFile(drill.path);
        bytes = content.size();
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);

void BM_LoadListFile(benchmark::State &state) {
    Bench &bench = Bench::Get();
    Drill &drill = bench.ForLines(kFullDictionary);
    for (auto _ : state) {
        bench.dictionary.LoadListFile(drill.path);
        bench.desktop.ClearBoxes();
    }
    state.counters["lines"] = bench.list.GetCount();
}
BENCHMARK(BM_LoadListFile)->Unit(benchmark::kMillisecond);

void BuildBenchmark(benchmark::State &state, Control orderButton) {
    Bench &bench = Bench::Get();
    Drill &drill = bench.ForLines(kFullDictionary);
    bench.dictionary.LoadListFile(drill.path);
    const PracticeOptions options = InOrder(orderButton);
    for (auto _ : state) {
        bench.practice.BuildPracticeSet(bench.dictionary.Lines(), options, bench.desktop);
        bench.desktop.ClearBoxes(); // "行数が多すぎます": the list gives more than 15,001 pairs
    }
    state.counters["pairs"] = bench.practice.Count() / 2;
}

void BM_BuildFileOrder(benchmark::State &state) { BuildBenchmark(state, Control::fileOrder); }
BENCHMARK(BM_BuildFileOrder)->Unit(benchmark::kMillisecond);

void BM_BuildRandom(benchmark::State &state) { BuildBenchmark(state, Control::randomOrder); }
BENCHMARK(BM_BuildRandom)->Unit(benchmark::kMillisecond);

// The goal: this stays within ten times BM_ReadRaw.
void BM_LoadAndRandomBuild(benchmark::State &state) {
    Bench &bench = Bench::Get();
    Drill &drill = bench.ForLines(kFullDictionary);
    const PracticeOptions options = InOrder(Control::randomOrder);
    for (auto _ : state) {
        bench.dictionary.LoadListFile(drill.path);
        bench.practice.BuildPracticeSet(bench.dictionary.Lines(), options, bench.desktop);
        bench.desktop.ClearBoxes();
    }
}
BENCHMARK(BM_LoadAndRandomBuild)->Unit(benchmark::kMillisecond);

// The same for the dictionary in UTF-8 (its encoding told from the whole file, its lines walked
// by character): the same goal.
void BM_LoadAndRandomBuildUtf8(benchmark::State &state) {
    Bench &bench = Bench::Get();
    const std::string &path = bench.Utf8Path();
    const PracticeOptions options = InOrder(Control::randomOrder);
    for (auto _ : state) {
        bench.dictionary.LoadListFile(path);
        bench.practice.BuildPracticeSet(bench.dictionary.Lines(), options, bench.desktop,
                                        bench.dictionary.Encoding());
        bench.desktop.ClearBoxes();
    }
    state.counters["pairs"] = bench.practice.Count() / 2;
}
BENCHMARK(BM_LoadAndRandomBuildUtf8)->Unit(benchmark::kMillisecond);

// One Enter on a built sequence: the goal is the same cost for 10 and 30,001 lines.
void BM_Step(benchmark::State &state) {
    Drill &drill = Bench::Get().ForLines(static_cast<int>(state.range(0)));
    DrillView &view = *drill.view;
    // The first Enter builds the sequence that choosing the dictionary left stale; every Enter
    // measured then moves on by one item of a built sequence.
    view.OnEnter();
    for (auto _ : state)
        view.OnEnter();
    state.counters["items"] = view.Practice().Count();
    Bench::Get().desktop.ClearBoxes();
}
BENCHMARK(BM_Step)->Arg(10)->Arg(kFullDictionary)->Unit(benchmark::kMicrosecond);
} // namespace
