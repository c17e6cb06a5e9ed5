// Speed of the drill on a full dictionary: loading, building the practice sequence in file
// order and in random order, and one forward step, against reading the file raw.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "platform/File.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/PocopocoView.h"

namespace {
constexpr int kFullDictionary = 30001;

// A dictionary of word lines, one-line and two-line example sentences and comments, some of
// them marked with an asterisk.
std::string MakeDictionary(int lines) {
    std::string out;
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 8) {
        case 0:
            out += "word" + n + " " + SJ("単語の意味 その") + n;
            break;
        case 1:
            out += "*marked" + n + SJ("　印の付いた単語");
            break;
        case 2:
            out += "  This is example sentence number " + n + ". " + SJ("これは例文です。");
            break;
        case 3:
            out += "  *A marked example, number " + n + ". " + SJ("印の付いた例文です。");
            break;
        case 4:
            out += "  A sentence whose translation follows on line " + n + ".";
            break;
        case 5:
            out += SJ("　　その訳文が次の行にあります。");
            break;
        case 6:
            out += "/ comment " + n;
            break;
        default:
            out += "phrasal verb " + n + " " + SJ("句動詞");
            break;
        }
        out += "\r\n";
    }
    return out;
}

// One start directory holding the dictionaries; a view per dictionary size, started there.
struct Drill {
    std::string path;
    std::unique_ptr<CPocopocoView> view;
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
            drill.view = std::make_unique<CPocopocoView>(desktop);
            drill.view->OnInitialUpdate();
            drill.view->m_dictPath = drill.path;
            drill.view->LoadListFile(drill.path);
            drill.view->m_listContent = 1;
            drill.view->BuildPracticeSet();
            desktop.ClearBoxes();
        }
        return drill;
    }

    ScriptedDesktop desktop;

  private:
    TempDir m_dir;
    std::map<int, Drill> m_drills;
};

void SetOrder(CPocopocoView &view, int buttonId) {
    view.Form().CheckDlgButton(buttonId, BST_CHECKED);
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
    Drill &drill = Bench::Get().ForLines(kFullDictionary);
    for (auto _ : state) {
        drill.view->LoadListFile(drill.path);
        Bench::Get().desktop.ClearBoxes();
    }
    state.counters["lines"] = drill.view->m_dictList.GetCount();
}
BENCHMARK(BM_LoadListFile)->Unit(benchmark::kMillisecond);

void BuildBenchmark(benchmark::State &state, int orderButton) {
    Drill &drill = Bench::Get().ForLines(kFullDictionary);
    CPocopocoView &view = *drill.view;
    view.LoadListFile(drill.path);
    SetOrder(view, orderButton);
    for (auto _ : state) {
        view.BuildPracticeSet();
        Bench::Get().desktop.ClearBoxes(); // "行数が多すぎます": the list gives more than 15,001 pairs
    }
    state.counters["pairs"] = view.m_practiceCount / 2;
    SetOrder(view, IDC_FILE_ORDER);
}

void BM_BuildFileOrder(benchmark::State &state) {
    BuildBenchmark(state, IDC_FILE_ORDER);
}
BENCHMARK(BM_BuildFileOrder)->Unit(benchmark::kMillisecond);

void BM_BuildRandom(benchmark::State &state) {
    BuildBenchmark(state, IDC_RANDOM_ORDER);
}
BENCHMARK(BM_BuildRandom)->Unit(benchmark::kMillisecond);

// The goal: this stays within ten times BM_ReadRaw.
void BM_LoadAndRandomBuild(benchmark::State &state) {
    Drill &drill = Bench::Get().ForLines(kFullDictionary);
    CPocopocoView &view = *drill.view;
    SetOrder(view, IDC_RANDOM_ORDER);
    for (auto _ : state) {
        view.LoadListFile(drill.path);
        view.BuildPracticeSet();
        Bench::Get().desktop.ClearBoxes();
    }
    SetOrder(view, IDC_FILE_ORDER);
}
BENCHMARK(BM_LoadAndRandomBuild)->Unit(benchmark::kMillisecond);

// One Enter on a built sequence: the goal is the same cost for 10 and 30,001 lines.
void BM_Step(benchmark::State &state) {
    Drill &drill = Bench::Get().ForLines(static_cast<int>(state.range(0)));
    CPocopocoView &view = *drill.view;
    view.LoadListFile(drill.path);
    view.m_listContent = 1;
    view.BuildPracticeSet();
    view.m_practicePos = 0;
    view.m_editing = 0;
    for (auto _ : state)
        view.OnEnter();
    state.counters["items"] = view.m_practiceCount;
    Bench::Get().desktop.ClearBoxes();
}
BENCHMARK(BM_Step)->Arg(10)->Arg(kFullDictionary)->Unit(benchmark::kMicrosecond);
} // namespace
