#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "FaultSupport.h"
#include "platform/Journal.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

// A save that must rewrite the dictionary in place (its folder takes no new file) killed
// (SIGKILL) at chosen steps and at random moments: after the next start, the dictionary holds
// its whole old or its whole new content, every time, and the start said which.

namespace {
namespace fs = std::filesystem;

std::string Line(int i) {
    return Format("word%05d ", i) + SJ("意味") + " an example of a line long enough to make the file large";
}

// About 1.2 MB: the rewrite takes many blocks. Few enough pairs for one practice set.
std::string DictionaryBytes(bool marked) {
    std::string bytes = (marked ? "* " : "") + Line(0) + "\r\n";
    for (int i = 1; i < 15000; ++i)
        bytes += Line(i) + "\r\n";
    return bytes;
}

// The step at which the saving child kills itself, and after how many blocks.
RewriteStep g_killStep = RewriteStep::journalSafe;
int g_killBlocks = 0;

// A child that starts in the current folder, toggles the asterisk of the first line with F5 and
// saves. It writes one byte to `ready` just before the save; with `killAtStep` it kills itself at
// that step of the rewrite.
pid_t StartSavingChild(int ready, bool killAtStep) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (killAtStep) {
        SetRewriteStepHook([](RewriteStep step) {
            if (step == g_killStep && (step != RewriteStep::blockWritten || --g_killBlocks == 0))
                ::raise(SIGKILL);
        });
    }
    const std::vector<std::string> boxes = MarkFirstLineAndSave(ready);
    // The question, then "rename error": the folder takes no backup.
    ::_exit(boxes.size() == 2 && boxes[1] == "rename error" ? 0 : 3);
}

// Runs the child; kills it after `killAfterMicros` (unless negative). Returns the time from its
// signal to its end, negative when it failed to get there.
std::chrono::microseconds RunChild(int killAfterMicros, bool killAtStep = false) {
    return RunSavingChild([killAtStep](int ready) { return StartSavingChild(ready, killAtStep); },
                          killAfterMicros, !killAtStep);
}

class KilledInPlaceSave : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.Path() / "locked");
        fs::create_directories(dir.Path() / "store");
        WriteBytes(dir.Path() / "store" / "dict.txt", plain);
        WriteBytes(path, plain);
        settings::Create(dir.File("Pocopoco.dat"));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath,
                             settings::PathFieldBytes(path));
        locked =
            std::make_unique<LockedFolder>(dir.Path() / "locked", path, dir.Path() / "store" / "dict.txt");
        if (!locked->Ok())
            GTEST_SKIP() << "cannot bind-mount here (needs root and a mount namespace)";
    }
    // Starts the program as the learner would after the kill; the texts of its boxes.
    std::vector<std::string> NextStart() {
        ScriptedDesktop desktop;
        DrillView view(desktop);
        DispatchCommand(desktop, [&] { view.OnStart(); });
        return desktop.Texts();
    }
    std::string Said(const char8_t *what) const { return SJ("辞書ファイル ") + path + Sjis(what); }
    std::vector<std::string> JournalNames() const {
        std::vector<std::string> names;
        if (!fs::exists(JournalFolder()))
            return names;
        for (const auto &entry : fs::directory_iterator(JournalFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    ClockScope clock{{2024, 1, 5, 12, 0, 0}};
    StateFolderScope state{dir.Path() / "state"};
    const std::string plain = DictionaryBytes(false);
    const std::string marked = DictionaryBytes(true);
    const std::string path = dir.File("locked/dict.txt");
    std::unique_ptr<LockedFolder> locked;

    const char8_t *restored = u8" の保存は途中で止まっていたので\n\n保存する前の内容に戻しました";
    const char8_t *keptNew =
        u8" の保存は途中で止まっていましたが\n\n新しい内容はすべて書きこまれていたのでそのまま使います";
};
} // namespace

TEST_F(KilledInPlaceSave, KilledAtEachStepTheNextStartFinishesIt) {
    // A whole save first: the dictionary is rewritten in place, no journal stays.
    ASSERT_GT(RunChild(-1).count(), 0);
    ASSERT_EQ(ReadBytes(path), marked);
    ASSERT_TRUE(JournalNames().empty());
    ASSERT_EQ(NextStart(), std::vector<std::string>{});

    const struct {
        const char *when;
        RewriteStep step;
        int blocks;
        // What the next start finds when the new content is longer (marking) or shorter (unmarking).
        bool longerKeepsNew;
        bool shorterKeepsNew;
    } cases[] = {
        {"journal safe, nothing written", RewriteStep::journalSafe, 0, false, false},
        {"first block written", RewriteStep::blockWritten, 1, false, false},
        {"ten blocks written", RewriteStep::blockWritten, 10, false, false},
        {"all written, not cut", RewriteStep::written, 0, true, false},
        {"cut, not flushed", RewriteStep::truncated, 0, true, true},
        {"flushed, journal still there", RewriteStep::rewriteSafe, 0, true, true},
    };
    for (const auto &c : cases) {
        for (const bool longer : {true, false}) {
            SCOPED_TRACE(std::string(c.when) + (longer ? ", marking" : ", unmarking"));
            WriteBytes(path, longer ? plain : marked);
            const std::string before = ReadBytes(path);
            const std::string after = longer ? marked : plain;
            g_killStep = c.step;
            g_killBlocks = c.blocks;
            ASSERT_GE(RunChild(-1, true).count(), 0);
            ASSERT_EQ(JournalNames().size(), 1u) << "the killed save left its journal";
            const bool keepsNew = longer ? c.longerKeepsNew : c.shorterKeepsNew;
            EXPECT_EQ(NextStart(), std::vector<std::string>{Said(keepsNew ? keptNew : restored)});
            EXPECT_TRUE(ReadBytes(path) == (keepsNew ? after : before)) << "a whole version";
            EXPECT_TRUE(JournalNames().empty());
            EXPECT_EQ(NextStart(), std::vector<std::string>{}) << "done once";
        }
    }
}

TEST_F(KilledInPlaceSave, ThreeHundredRandomKillsAlwaysLeaveAWholeVersion) {
    const auto whole = RunChild(-1);
    ASSERT_GT(whole.count(), 0) << "the saving child did not finish its save";
    ASSERT_EQ(ReadBytes(path), marked);

    std::mt19937 random(20240105);
    std::uniform_int_distribution<long long> moment(0, whole.count() * 5 / 4);
    int untouched = 0; // killed before the journal: nothing to do
    int restoredOld = 0;
    int keptNewAfterKill = 0;
    int finished = 0;                   // the save ended before the kill
    std::size_t unfinishedJournals = 0; // killed while the journal was written
    for (int round = 0; round < 300; ++round) {
        const std::string before = ReadBytes(path);
        const std::string after = before == plain ? marked : plain;
        ASSERT_GE(RunChild(static_cast<int>(moment(random))).count(), 0) << "round " << round;
        // A journal killed while it was written is only a temporary copy: it holds nothing to undo.
        const std::vector<std::string> left = JournalNames();
        const bool journalLeft = std::any_of(
            left.begin(), left.end(), [](const std::string &name) { return name.ends_with(".journal"); });
        unfinishedJournals += left.size() - (journalLeft ? 1 : 0);
        const std::vector<std::string> said = NextStart();
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": the dictionary is broken";
        ASSERT_TRUE(JournalNames().empty()) << "round " << round;
        if (!journalLeft) {
            ASSERT_EQ(said, std::vector<std::string>{}) << "round " << round;
            (now == after ? finished : untouched) += 1;
        } else if (now == after) {
            ASSERT_EQ(said, std::vector<std::string>{Said(keptNew)}) << "round " << round;
            ++keptNewAfterKill;
        } else {
            ASSERT_EQ(said, std::vector<std::string>{Said(restored)}) << "round " << round;
            ++restoredOld;
        }
    }
    // How the kills fell (they depend on timing, so they are shown, not checked).
    RecordProperty("untouched", untouched);
    RecordProperty("restored_old", restoredOld);
    RecordProperty("kept_new", keptNewAfterKill);
    RecordProperty("finished", finished);
    RecordProperty("unfinished_journals", static_cast<int>(unfinishedJournals));
    std::cout << "300 kills: " << untouched << " before the journal, " << restoredOld << " old restored, "
              << keptNewAfterKill << " complete new kept, " << finished << " saves finished first ("
              << unfinishedJournals << " killed while writing the journal)\n";
}
