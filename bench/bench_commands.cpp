// Every command of the learner on a full dictionary (30,001 lines, 15,000 pairs), through the real
// widgets offscreen: the key or menu command, then the window's repaint. The goal is one frame
// (16 ms) per command and 50 ms for the whole-list commands (the mark menu, the save).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_commands  (the program sets it when unset)
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "AppFixture.h"
#include "counter/Calendar.h"
#include "review/ReviewFile.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

namespace {
constexpr int kLines = 30001;
constexpr int kCountDays = 21915; // 60 years
constexpr int kFirstCountDate = 19640101;

LocalTime LastCountDay() {
    const int date = DayNumberToDate(DateToDayNumber(kFirstCountDate) + kCountDays - 1);
    return {date / 10000, date % 10000 / 100, date % 100, 12, 0, 0};
}

// Groups of four lines: a word, an example sentence over two lines, a comment; and one more word.
std::vector<std::string> DictionaryLines() {
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0: lines.push_back("word" + n + " " + SJ("単語の意味その") + n); break;
        case 1: lines.push_back("  This is example sentence number " + n + "."); break;
        case 2: lines.push_back("  " + SJ("これは例文です。その") + n); break;
        default: lines.push_back("/ comment " + n + " " + SJ("コメント"));
        }
    }
    return lines;
}

// Sixty years of answers, a day for each day of the count file.
std::string ReviewFileBytes() {
    review::ReviewData data;
    const int first = DateToDayNumber(kFirstCountDate);
    for (int k = 0; k < kCountDays; ++k)
        data.AddToDay(first + k, static_cast<unsigned>(k % 40), static_cast<unsigned>(k % 7));
    return review::Write(data);
}

std::string CountFileBytes() {
    std::string bytes = settings::Int32Bytes(kFirstCountDate);
    unsigned seed = 1;
    for (int k = 0; k < kCountDays; ++k) {
        seed = seed * 1103515245u + 12345u;
        const unsigned count = (seed >> 16) % 1000;
        bytes += static_cast<char>(count & 0xFF);
        bytes += static_cast<char>(count >> 8);
    }
    return bytes;
}

// The program started in a fresh folder on the last day of a 60-year count file, showing the
// full dictionary, its practice built.
struct Started {
    Started() : clock(LastCountDay()) {
        PrepareStartDirectory(dir, DictionaryLines());
        WriteBytes(dir.File("Pocopoco.cnt"), CountFileBytes());
        WriteBytes(dir.File("Pocopoco.rev"), ReviewFileBytes());
        run = std::make_unique<AppRun>(dir);
        Settle();
        run->desktop->script.ClearBoxes();
    }
    ~Started() { run->Close(); }

    MainWindow &Frame() { return run->window(); }
    // What the learner sees once the command is done: posted events handled, the window painted.
    void Settle() {
        QCoreApplication::processEvents();
        Frame().repaint();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Frame(), static_cast<Qt::Key>(key), modifiers);
    }
    void Menu(Command command) { Frame().Action(command)->trigger(); }
    void Click(Control control) { static_cast<QAbstractButton *>(run->widget(control))->click(); }
    ScriptedDesktop &Script() { return run->desktop->script; }

    TempDir dir;
    ClockScope clock;
    std::unique_ptr<AppRun> run;
};

// Times `command` and the repaint after it; `prepare`, untimed, sets up each iteration.
void Measure(benchmark::State &state, const std::function<void(Started &)> &command,
             const std::function<void(Started &)> &prepare = {}) {
    Started s;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare(s);
            s.Settle();
            s.Script().ClearBoxes();
            state.ResumeTiming();
        }
        command(s);
        s.Settle();
    }
    s.Script().ClearBoxes();
}

void Register(const char *name, std::function<void(benchmark::State &)> body) {
    benchmark::RegisterBenchmark(name, std::move(body))->Unit(benchmark::kMillisecond)->UseRealTime();
}

void RegisterAll() {
    Register("Enter (step)",
             [](benchmark::State &st) { Measure(st, [](Started &s) { s.Key(Qt::Key_Return); }); });
    Register("Enter (after F5: rebuild)", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_Return); },
            [](Started &s) {
                s.Key(Qt::Key_Return);
                s.Key(Qt::Key_F5);
            });
    });
    Register("Down", [](benchmark::State &st) { Measure(st, [](Started &s) { s.Key(Qt::Key_Down); }); });
    Register("Up", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_Up); }, [](Started &s) { s.Key(Qt::Key_Return); });
    });
    Register("F5", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_F5); }, [](Started &s) { s.Key(Qt::Key_Return); });
    });
    Register("F6", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_F6); }, [](Started &s) { s.Key(Qt::Key_Return); });
    });
    Register("F2 commit (Enter)", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_Return); },
            [](Started &s) {
                s.Key(Qt::Key_Return);
                s.Key(Qt::Key_F2);
            });
    });
    // A text found nowhere: the search runs through the whole list and says so.
    const auto search = [](Started &s) {
        s.Script().searchAnswers = {{"nowhere", true, false}};
        s.Key(Qt::Key_F, Qt::ControlModifier);
    };
    Register("F3 (whole list, not found)", [search](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_F3); }, search);
    });
    Register("Shift+F3 (whole list, not found)", [search](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_F3, Qt::ShiftModifier); },
            [search](Started &s) {
                search(s);
                s.Key(Qt::Key_End, Qt::ControlModifier);
            });
    });
    Register("Ctrl+D", [](benchmark::State &st) {
        Measure(st, [](Started &s) { s.Key(Qt::Key_D, Qt::ControlModifier); });
    });
    Register("Ctrl+R (today's review)", [](benchmark::State &st) {
        Measure(st, [](Started &s) { s.Key(Qt::Key_R, Qt::ControlModifier); });
    });
    Register("practice-file view", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Menu(Command::showPracticeFile); },
            [](Started &s) { s.Key(Qt::Key_D, Qt::ControlModifier); });
    });
    // Each option: a click on the other button of its group, every iteration.
    const std::vector<std::pair<const char *, std::pair<Control, Control>>> options = {
        {"option: kind", {Control::kindWords, Control::kindBoth}},
        {"option: asterisk lines", {Control::markedOnly, Control::allLines}},
        {"option: direction", {Control::japaneseFirst, Control::foreignFirst}},
        {"option: order", {Control::randomOrder, Control::fileOrder}},
    };
    for (const auto &[name, buttons] : options) {
        const auto pair = buttons;
        Register(name, [pair](benchmark::State &st) {
            bool first = true;
            Measure(st, [&](Started &s) {
                s.Click(first ? pair.first : pair.second);
                first = !first;
            });
        });
    }
    Register("count report (60 years)",
             [](benchmark::State &st) { Measure(st, [](Started &s) { s.Menu(Command::showEnterCount); }); });
    // The calendar is a modal window: painted once it is up, then closed.
    Register("practice calendar (60 years)", [](benchmark::State &st) {
        Measure(st, [](Started &s) {
            QTimer::singleShot(0, [] {
                if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    modal->repaint();
                    modal->reject();
                }
            });
            s.Menu(Command::showPracticeCalendar);
        });
    });
    // The same on the view of answers, which the window opens on once it was left there.
    Register("practice calendar, answers (60 years)", [](benchmark::State &st) {
        bool switched = false;
        Measure(
            st,
            [](Started &s) {
                QTimer::singleShot(0, [] {
                    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                        modal->repaint();
                        modal->reject();
                    }
                });
                s.Menu(Command::showPracticeCalendar);
            },
            [&switched](Started &s) {
                if (switched)
                    return;
                switched = true;
                QTimer::singleShot(0, [] {
                    auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    if (auto *answers = modal ? modal->findChild<QAbstractButton *>("answersView") : nullptr)
                        answers->click();
                    if (modal)
                        modal->reject();
                });
                s.Menu(Command::showPracticeCalendar);
            });
    });
    const std::vector<std::pair<const char *, Command>> marks = {
        {"mark words", Command::markWords},       {"unmark words", Command::unmarkWords},
        {"mark examples", Command::markExamples}, {"unmark examples", Command::unmarkExamples},
        {"mark all", Command::markAll},           {"unmark all", Command::unmarkAll},
        {"mark range (all)", Command::markRange}, {"unmark range (all)", Command::unmarkRange},
    };
    for (const auto &[name, command] : marks) {
        const Command id = command;
        const bool range = id == Command::markRange || id == Command::unmarkRange;
        // Each mark command finds every line in the state it changes: marked before an unmark,
        // unmarked before a mark.
        const bool putMark = id == Command::markWords || id == Command::markExamples ||
                             id == Command::markAll || id == Command::markRange;
        Register(name, [id, range, putMark](benchmark::State &st) {
            Measure(
                st, [id](Started &s) { s.Menu(id); },
                [range, putMark](Started &s) {
                    s.Menu(putMark ? Command::unmarkAll : Command::markAll);
                    if (range)
                        s.Script().numberPromptAnswers = {{"1"}, {std::to_string(kLines)}, {"0"}};
                });
        });
    }
    // The save offer of Ctrl+D answered yes: the backup, the save, then the reload of Ctrl+D.
    Register("save with backup (+ Ctrl+D)", [](benchmark::State &st) {
        Measure(
            st, [](Started &s) { s.Key(Qt::Key_D, Qt::ControlModifier); },
            [](Started &s) {
                s.Key(Qt::Key_Return);
                s.Key(Qt::Key_F5);
                s.Script().answers = {Answer::yes};
            });
    });
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::SetupQt();
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
