// Speed of the dictionary commands on a full list of 30,001 lines: marking every line from the
// menu, a search that runs through the whole list, and saving with the backup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/PocopocoView.h"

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

// A started view on the full dictionary in a fresh folder.
struct Bench {
    Bench() : clock({2024, 1, 5, 12, 0, 0}) {
        const std::string path = dir.File("dict.txt");
        WriteBytes(path, MakeDictionary());
        view = std::make_unique<CPocopocoView>(desktop);
        view->OnInitialUpdate();
        view->m_dictPath = path;
        view->LoadListFile(path);
        view->m_listContent = 1;
    }
    TempDir dir;
    ClockScope clock;
    ScriptedDesktop desktop;
    std::unique_ptr<CPocopocoView> view;
};

void BM_MarkAndUnmarkAll(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.view->OnMarkAll();
        b.view->OnUnmarkAll();
    }
}
BENCHMARK(BM_MarkAndUnmarkAll)->Unit(benchmark::kMillisecond);

void BM_SearchWholeList(benchmark::State &state) {
    Bench b;
    b.view->m_searchText = "nowhere";
    b.view->m_searchUpper = "NOWHERE";
    for (auto _ : state) {
        b.view->OnFindNext(); // examines every line, then reports not found
        b.desktop.boxes.clear();
    }
}
BENCHMARK(BM_SearchWholeList)->Unit(benchmark::kMillisecond);

void BM_SaveWithBackup(benchmark::State &state) {
    Bench b;
    for (auto _ : state) {
        b.view->m_dictModified = 1;
        b.view->SaveDictionary();
        b.desktop.boxes.clear();
    }
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond);
} // namespace
