#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/ViewFixture.h"

namespace {
class Loader : public ViewFixture {
protected:
    // Loads bytes as a file into a started view; returns the list's lines.
    std::vector<std::string> Load(const std::string &bytes) {
        WriteBytes(dir.File("l.txt"), bytes);
        if (!view)
            Start();
        desktop.ClearBoxes();
        Run([&] { view->LoadListFile(dir.File("l.txt")); });
        return view->m_dictList.Items();
    }
    const std::string tooLong = SJ("１行が長すぎるので途中で読みこみを中止します");
    const std::string tooMany = SJ("30,000 行を越えたので途中で読みこみを中止します");
};
} // namespace

TEST_F(Loader, LineEndsOfEveryKind) {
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
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Load(c.bytes), c.lines) << c.bytes;
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(view->Form().GetDlgItemText(IDC_STATUS_LABEL), SJ("辞書ファイルを下のリストに表示しています"));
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
    EXPECT_EQ(Load("x\r\n" + bad + "\r\ny\r\n"), (std::vector<std::string>{"x"}));
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{tooLong}));
    EXPECT_EQ(view->m_loadIncomplete, 1);
    EXPECT_EQ(Load("x\r\n" + bad), (std::vector<std::string>{"x"})); // a last line without end, too long
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{tooLong}));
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
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{tooMany}));
    EXPECT_EQ(view->m_loadIncomplete, 0); // every line of the file is in the list
    const auto items = Load(lines(30002));
    EXPECT_EQ(items.size(), 30001u);
    EXPECT_EQ(items.back(), "30000");
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{tooMany}));
    EXPECT_EQ(view->m_loadIncomplete, 1);
}

TEST_F(Loader, MissingFileEmptiesTheListAndReportsIt) {
    Load("a\r\nb\r\n");
    desktop.ClearBoxes();
    Run([&] { view->LoadListFile(dir.File("gone.txt")); });
    EXPECT_EQ(view->m_dictList.GetCount(), 0);
    EXPECT_EQ(desktop.LastText(), dir.File("gone.txt") + SJ(" が見つかりませんでした。"));
}
