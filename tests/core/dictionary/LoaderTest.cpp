#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/Text.h"

namespace {
const std::string kTooLong = SJ("１行が長すぎるので途中で読みこみを中止します");
const std::string kTooMany = SJ("30,000 行を越えたので途中で読みこみを中止します");

class Loader : public DictionaryOnList {
protected:
    // Loads bytes as a file into the list; returns the list's lines.
    std::vector<std::string> Load(const std::string &bytes) {
        WriteBytes(dir.File("l.txt"), bytes);
        desktop.ClearBoxes();
        Run([&] { dictionary.LoadListFile(dir.File("l.txt")); });
        return list.Items();
    }
};

// Ctrl+D loads the dictionary file again and says that the list shows it.
class LoaderThroughTheView : public DictionaryTest {};
} // namespace

TEST_F(LoaderThroughTheView, LineEndsOfEveryKindAndTheStatus) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rbc\r\n", {"a", "bc"}}, // a lone CR does not eat the next byte
        {"a\r\nlast", {"a", "last"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        // A lone LF ends a line only where no CR is within the line's 199 bytes and its end.
        {"ab\ncd\r\nef\r\n", {"ab\ncd", "ef"}},
        {"a\n\r\n", {"a\n"}},
        {"a\nb\nc", {"a", "b", "c"}},
    };
    StartWith({"start"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteBytes(path, c.bytes);
        Show(ListContent::nothing);
        ASSERT_EQ(view->Controls().TextOf(Control::statusLabel), "");
        RunCommand(Command::showCurrentDictionary);
        EXPECT_EQ(Items(), c.lines);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_FALSE(Dict().IsLoadIncomplete());
        EXPECT_EQ(view->Controls().TextOf(Control::statusLabel),
                  SJ("辞書ファイルを下のリストに表示しています"));
    }
}

TEST_F(Loader, ShiftJisBytesAreKeptExactly) {
    const std::string line1 = SJ("　表示 ｱｲｳ") + "\x81\x40x";
    const std::string line2 = std::string("\x80\xFD\xFF", 3) + SJ("ソ"); // ソ ends in 0x5C
    EXPECT_EQ(Load(line1 + "\r\n" + line2 + "\r\n"), (std::vector<std::string>{line1, line2}));
}

TEST_F(Loader, LineLengthLimitIs199Bytes) {
    const std::string ok(199, 'a'), bad(200, 'b');
    EXPECT_EQ(Load(ok + "\r\n" + ok + "\r\n"), (std::vector<std::string>{ok, ok}));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(dictionary.IsLoadIncomplete());
    EXPECT_EQ(Load("x\r\n" + bad + "\r\ny\r\n"), (std::vector<std::string>{"x"}));
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooLong}));
    EXPECT_TRUE(dictionary.IsLoadIncomplete());
    EXPECT_EQ(Load("x\r\n" + bad), (std::vector<std::string>{"x"})); // a last line without end, too long
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooLong}));
    EXPECT_TRUE(dictionary.IsLoadIncomplete());
}

TEST_F(Loader, LineCountLimit) {
    auto lines = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::to_string(i) + "\r\n";
        return s;
    };
    EXPECT_EQ(Load(lines(30000)).size(), 30000u);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Load(lines(30001)).size(), 30001u);
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooMany}));
    EXPECT_FALSE(dictionary.IsLoadIncomplete()); // every line of the file is in the list
    const auto items = Load(lines(30002));
    EXPECT_EQ(items.size(), 30001u);
    EXPECT_EQ(items.back(), "30000");
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooMany}));
    EXPECT_TRUE(dictionary.IsLoadIncomplete());
    // A complete load afterwards clears the flag again.
    EXPECT_EQ(Load(lines(2)).size(), 2u);
    EXPECT_FALSE(dictionary.IsLoadIncomplete());
}

TEST_F(Loader, MissingFileEmptiesTheListAndReportsIt) {
    Load("a\r\nb\r\n");
    desktop.ClearBoxes();
    Run([&] { dictionary.LoadListFile(dir.File("gone.txt")); });
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(desktop.LastText(), dir.File("gone.txt") + SJ(" が見つかりませんでした。"));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
}

TEST_F(Loader, LoneLfEndsALineOnlyWithoutACrWithinReach) {
    const std::string b197(197, 'b'), b198(198, 'b');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        // The CR at byte 199 of the line still ends it: one line of 199 bytes holding the LF.
        {"a\n" + b197 + "\r\nz\r\n", {"a\n" + b197, "z"}},
        // A CR one byte further is out of the line's reach: the LF ends the first line.
        {"a\n" + b198 + "\r\nz\r\n", {"a", b198, "z"}},
        // LF-only lines of 199 bytes load.
        {std::string(199, 'c') + "\n" + std::string(199, 'd') + "\n",
         {std::string(199, 'c'), std::string(199, 'd')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.size());
        EXPECT_EQ(Load(c.bytes), c.lines);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_FALSE(dictionary.IsLoadIncomplete());
    }
    // An LF-only line of 200 bytes is too long.
    EXPECT_EQ(Load("x\n" + std::string(200, 'e') + "\ny\n"), std::vector<std::string>{"x"});
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{kTooLong});
    EXPECT_TRUE(dictionary.IsLoadIncomplete());
}

TEST_F(LoaderThroughTheView, StrayLfInACrLfFileSurvivesASave) {
    path = PrepareDictionary("ab\ncd\r\nef\r\n");
    Start();
    ASSERT_EQ(Items(), (std::vector<std::string>{"ab\ncd", "ef"}));
    Select(1);
    RunCommand(Command::toggleAsterisk);
    desktop.ClearBoxes();
    RunCommand(Command::showCurrentDictionary); // offers the save; Yes
    EXPECT_EQ(ReadBytes(path), "ab\ncd\r\n* ef\r\n");
    EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), "ab\ncd\r\nef\r\n");
    EXPECT_EQ(Items(), (std::vector<std::string>{"ab\ncd", "* ef"}));
}
