// Speed of the dictionary commands on a full list of 30,001 lines: marking every line from the
// menu, undoing and redoing that mark, a search that runs through the whole list, and saving
// with the backup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

namespace {
constexpr int kFullDictionary = 30001;

std::string MakeDictionary() {
    std::string out;
    for (int i = 0; i < kFullDictionary; ++i) {
        const std::string n = std::to_string(i);
        if (i % 2 == 0)
            out += "word" + n + " " + SJ("単語の意味 その") + n + "\r\n";
        else
            out += "  This is example sentence number " + n + ". " + SJ("これは例文です。") + "\r\n";
    }
    return out;
}

// A started view showing the full dictionary, chosen in a fresh folder.
struct Bench {
    Bench() : clock({2024, 1, 5, 12, 0, 0}) {
        path = dir.File("dict.txt");
        WriteBytes(path, MakeDictionary());
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        desktop.fileDialogAnswers = {path};
        view->OnChooseDictionary();
        desktop.ClearBoxes();
    }
    TempDir dir;
    ClockScope clock;
    ScriptedDesktop desktop;
    std::string path;
    std::unique_ptr<DrillView> view;
};

void BM_MarkAndUnmarkAll(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.view->OnMarkAll();
        b.view->OnUnmarkAll();
    }
}
BENCHMARK(BM_MarkAndUnmarkAll)->Unit(benchmark::kMillisecond);

// Ctrl+Z and Ctrl+Y of one mark over every line: one change of 30,000 lines each way.
void BM_UndoAndRedoMarkAll(benchmark::State &state) {
    Bench b;
    b.view->OnMarkAll();
    for (auto _ : state) {
        b.view->OnUndo();
        b.view->OnRedo();
    }
    state.counters["historyBytes"] = static_cast<double>(b.view->GetDictionary().History().Bytes());
}
BENCHMARK(BM_UndoAndRedoMarkAll)->Unit(benchmark::kMillisecond);

void BM_SearchWholeList(benchmark::State &state) {
    Bench b;
    // The search text, given once through the search dialog.
    b.desktop.searchAnswers = {{"nowhere", true, false}};
    b.view->OnFind();
    b.desktop.ClearBoxes();
    for (auto _ : state) {
        b.view->OnFindNext(); // examines every line, then reports not found
        b.desktop.boxes.clear();
    }
}
BENCHMARK(BM_SearchWholeList)->Unit(benchmark::kMillisecond);

// The save of the view's list, run by a dictionary over that list: the view saves only a changed
// dictionary, and marking it changed would add an edit to every iteration.
void BM_SaveWithBackup(benchmark::State &state) {
    Bench b;
    Dictionary dictionary(b.desktop);
    dictionary.SetPath(b.path);
    dictionary.SetContent(ListContent::dictionary);
    for (auto _ : state) {
        dictionary.SaveDictionary();
        b.desktop.boxes.clear();
    }
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond);
} // namespace
