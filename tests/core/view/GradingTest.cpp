#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DayNumber.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
// Every kind of line the practice grammar knows.
const std::vector<std::string> kLines = {
    SJ("見出し 単語帳"),       // 0: header
    "~~~",                     // 1
    SJ("/ 果物 くだもの"),     // 2: comment
    SJ("apple りんご"),        // 3: word
    SJ("* cat 猫"),            // 4: marked word
    SJ("  I run. 私は走る。"), // 5: example
    SJ("  He sleeps."),        // 6: foreign-only example ...
    SJ("  彼は眠る。"),        // 7: ... and its translation
    SJ("  ぽつん"),            // 8: a Japanese line that completes nothing
    "^^^",                     // 9: end
    SJ("after 後"),            // 10
};

class Grading : public ViewFixture {
protected:
    DrillView &StartOn(const std::vector<std::string> &lines, char japaneseFirst = 0) {
        path = PrepareDictionary(CrLfLines(lines));
        settings::WriteField(dir.File("Pocopoco.dat"), settings::japaneseFirst,
                             std::string(1, japaneseFirst));
        return Start();
    }
    // The hidden part of a row, as the text it covers (empty when nothing is hidden).
    std::string Hidden(int row) const {
        const auto span = view->HiddenAnswer(row);
        return span ? std::string(view->List().GetText(row).substr(span->begin, span->end - span->begin))
                    : "";
    }
    std::string Box() const { return view->DrillBox().Text(); }
    std::string Score() const { return view->Controls().TextOf(Control::scoreLabel); }
    std::optional<review::PairState> Pair(const char *utf8Key) const {
        return view->Review().Find(path, utf8Key);
    }
    void Wrong() {
        Run([&] { EXPECT_TRUE(view->OnGradeWrong()); });
    }

    std::string path;
};
} // namespace

TEST_F(Grading, TheRedSheetCoversTheAnswerSideOfEveryPair) {
    const struct {
        char japaneseFirst;
        std::vector<std::string> hidden; // by row
    } cases[] = {
        {0, {"", "", "", SJ("りんご"), SJ("猫"), SJ("私は走る。"), "", SJ("彼は眠る。"), "", "", ""}},
        {1, {"", "", "", "apple", "cat", "I run.", "He sleeps.", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        StartOn(kLines, c.japaneseFirst);
        for (int row = 0; row < static_cast<int>(kLines.size()); ++row)
            EXPECT_EQ(Hidden(row), c.hidden[static_cast<std::size_t>(row)])
                << int(c.japaneseFirst) << " row " << row;
    }
    // The direction's radio button moves the sheet at once; the setting takes it off.
    Run([&] {
        view->Controls().SetChecked(Control::foreignFirst, true);
        view->OnOptionClicked();
    });
    EXPECT_EQ(Hidden(3), SJ("りんご"));
    RunCommand(Command::hideAnswers);
    EXPECT_FALSE(view->IsHidingAnswers());
    EXPECT_EQ(Hidden(3), "");
    EXPECT_EQ(settings::ReadAll(dir.File("Pocopoco.dat"))[settings::hideAnswers.offset], 1);
    // Nothing of the practice file view is ever covered.
    RunCommand(Command::hideAnswers);
    RunCommand(Command::showPracticeFile);
    for (int row = 0; row < view->List().GetCount(); ++row)
        EXPECT_EQ(Hidden(row), "") << row;
}

TEST_F(Grading, TheAnswerShownIsUncoveredUntilTheNextQuestion) {
    StartOn(kLines);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "apple ");
    EXPECT_EQ(Hidden(3), SJ("りんご"));
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), SJ("りんご"));
    EXPECT_EQ(Hidden(3), "");
    RunCommand(Command::enter);
    EXPECT_EQ(Hidden(3), SJ("りんご"));
    // A translation on a line of its own is uncovered on its own line.
    Run([&] {
        view->List().Select(6);
        view->OnListDoubleClick();
    });
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), SJ("彼は眠る。"));
    EXPECT_EQ(Hidden(7), "");
    EXPECT_EQ(Hidden(5), SJ("私は走る。"));
    // Search finds hidden text and shows the line it selects whole.
    view->List().Select(2);
    desktop.searchAnswers.push_back({SJ("走る")});
    RunCommand(Command::find);
    EXPECT_EQ(view->List().Selected(), 5);
    EXPECT_EQ(Hidden(5), "");
}

TEST_F(Grading, EnterDownAndBackspaceGradeTheAnswerAndOnlyIt) {
    StartOn(kLines);
    RunCommand(Command::enter);                       // apple
    Run([&] { EXPECT_FALSE(view->OnGradeWrong()); }); // a question is no answer to grade
    RunCommand(Command::enter);                       // りんご
    RunCommand(Command::enter);                       // ○ apple, then cat
    RunCommand(Command::down);                        // 猫
    Wrong();                                          // × cat, then "I run."
    EXPECT_EQ(Box(), "I run. ");
    RunCommand(Command::up); // back to 猫: records nothing, and Enter after it grades nothing
    RunCommand(Command::enter);
    RunCommand(Command::enter); // 私は走る。
    RunCommand(Command::down);  // ○ by Down
    ASSERT_TRUE(Pair("apple \xE3\x82\x8A\xE3\x82\x93\xE3\x81\x94"));
    EXPECT_EQ(Pair("apple \xE3\x82\x8A\xE3\x82\x93\xE3\x81\x94")->right, 1u);
    // The key leaves out the mark, so putting it on or off keeps the history.
    const auto cat = Pair("cat \xE7\x8C\xAB");
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->right, 0u);
    EXPECT_EQ(cat->wrong, 1u);
    EXPECT_EQ(Pair("I run. \xE7\xA7\x81\xE3\x81\xAF\xE8\xB5\xB0\xE3\x82\x8B\xE3\x80\x82")->right, 1u);
    EXPECT_EQ(view->Review().Data().PairCount(), 3u);
    EXPECT_EQ(Score(), SJ("今回 3問 ○2 ×1"));
    // The double-click start shows without grading; nothing but the three grades was counted.
    Run([&] {
        view->List().Select(7);
        view->OnListDoubleClick();
    });
    EXPECT_EQ(Box(), SJ("彼は眠る。"));
    Run([&] { EXPECT_FALSE(view->OnGradeWrong()); });
    // The steps are counted as before: a × step like an Enter step.
    EXPECT_EQ(view->Counter().PendingSteps(), 8);
    // An open F2 edit keeps Backspace for the edit.
    RunCommand(Command::enter);
    OpenLineEdit(3);
    Run([&] { EXPECT_FALSE(view->OnGradeWrong()); });
}

TEST_F(Grading, ARoundEndsWithItsScoreAndCtrlMDrillsTodaysMisses) {
    StartOn({SJ("apple りんご"), SJ("cat 猫"), SJ("dog 犬")});
    RunCommand(Command::practiceMisses);
    EXPECT_EQ(desktop.LastText(), SJ("今日まちがえた問題はありません"));
    desktop.ClearBoxes();
    RunCommand(Command::enter); // apple
    RunCommand(Command::enter); // りんご
    RunCommand(Command::enter); // ○ apple, then cat
    RunCommand(Command::enter); // 猫
    Wrong();                    // × cat, then dog
    EXPECT_EQ(Score(), SJ("今回 2問 ○1 ×1"));
    RunCommand(Command::enter); // 犬
    Wrong();                    // × dog: the sequence wraps to apple
    EXPECT_EQ(Box(), "apple ");
    EXPECT_EQ(Score(), SJ("一巡しました 3問 ○1 ×2 ― まちがえた 2問は Ctrl+M で練習できます"));
    // A round's end is a batch: the grades are in the file.
    const std::string rev = ReadBytes(dir.File("Pocopoco.rev"));
    EXPECT_NE(rev.find("pair\t1\t20240106\t0\t1\t20240105\t0\t1\tcat \xE7\x8C\xAB\n"), std::string::npos)
        << rev;
    EXPECT_NE(rev.find("day\t20240105\t1\t2\n"), std::string::npos) << rev;

    RunCommand(Command::practiceMisses);
    EXPECT_TRUE(view->IsPractisingMisses());
    EXPECT_EQ(view->Practice().Count(), 4);
    EXPECT_EQ(Box(), "cat ");
    EXPECT_EQ(Score(), SJ("今日まちがえた 2問を練習します"));
    RunCommand(Command::enter);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "dog ");
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(dir.File("dict.txt")), CrLfLines({SJ("apple りんご"), SJ("cat 猫"), SJ("dog 犬")}));
    // An option click goes back to the whole dictionary.
    Run([&] { view->OnOptionClicked(); });
    RunCommand(Command::enter);
    EXPECT_FALSE(view->IsPractisingMisses());
    EXPECT_EQ(view->Practice().Count(), 6);
    EXPECT_EQ(Box(), "apple ");
    EXPECT_EQ(Score(), "");
}

TEST_F(Grading, WithGradingOffNothingIsRecordedOrShown) {
    PrepareDictionary(CrLfLines({SJ("apple りんご")}));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::selfGrading, "\x01");
    Start();
    EXPECT_FALSE(view->IsSelfGrading());
    for (int i = 0; i < 4; ++i)
        RunCommand(Command::enter);
    Run([&] { EXPECT_FALSE(view->OnGradeWrong()); });
    Run([&] { view->OnClosed(); });
    EXPECT_EQ(Score(), "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pocopoco.rev")));
}

TEST_F(Grading, AnotherDictionaryStartsAtItsOwnStart) {
    StartOn({SJ("a あ"), SJ("b い"), SJ("c う")});
    for (int i = 0; i < 5; ++i)
        RunCommand(Command::enter);
    EXPECT_EQ(Box(), "c ");
    WriteBytes(dir.File("words.txt"), CrLfLines({SJ("x え"), SJ("+ y お"), SJ("z か")}));
    desktop.fileDialogAnswers.push_back(dir.File("words.txt"));
    RunCommand(Command::chooseDictionary);
    RunCommand(Command::enter);
    EXPECT_EQ(Box(), "+ y ");
}

namespace {
class SeededClock : public FixedClock {
public:
    SeededClock(LocalTime t, std::uint32_t seed) : FixedClock(t), m_seed(seed) {}
    std::uint32_t StartSeed() const override { return m_seed; }

private:
    std::uint32_t m_seed;
};
} // namespace

TEST_F(Grading, TheRandomOrderStartsFromTheClock) {
    std::vector<std::string> lines;
    for (char c = 'a'; c <= 'l'; ++c)
        lines.push_back(std::string(1, c) + " " + SJ("語"));
    PrepareDictionary(CrLfLines(lines));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::randomOrder, "\x01");
    const auto order = [&](std::uint32_t seed) {
        InstallClock(std::make_shared<SeededClock>(LocalTime{2024, 1, 5, 12, 0, 0}, seed));
        Start();
        std::string firsts;
        for (int i = 0; i < view->Practice().Count(); i += 2)
            firsts += view->Practice().Item(i)[2];
        view.reset();
        return firsts;
    };
    EXPECT_EQ(order(1), order(1));
    EXPECT_NE(order(1), order(2));
    // The program's own clock gives every start a state of its own.
    const SystemClock system;
    EXPECT_NE(system.StartSeed(), system.StartSeed());
}
