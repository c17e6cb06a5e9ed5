#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "platform/Text.h"

namespace {
const std::string kBom = "\xEF\xBB\xBF";
const std::string kTooLong = SJ("１行が長すぎるので途中で読みこみを中止します");

std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class Utf8Dictionary : public DictionaryOnList {
protected:
    // Writes the bytes as the dictionary, loads them and shows them as the dictionary.
    std::vector<std::string> Load(const std::string &bytes) {
        path = dir.File("dict.txt");
        WriteBytes(path, bytes);
        dictionary.SetPath(path);
        desktop.ClearBoxes();
        Run([&] { dictionary.LoadListFile(path); });
        dictionary.SetContent(ListContent::dictionary);
        return list.Items();
    }
    // Saves after changing line `index` to `text` (answering Yes).
    std::string SaveWithLine(int index, const std::string &text) {
        list.Select(index);
        EXPECT_TRUE(dictionary.CommitLineEdit(text));
        desktop.answers = {Answer::yes};
        desktop.ClearBoxes();
        Run([&] { dictionary.SaveDictionary(); });
        return ReadBytes(path);
    }
};

class Utf8Search : public DictionaryTest {
protected:
    void Find(const std::string &text, bool matchCase = false) {
        desktop.searchAnswers.push_back({text, true, matchCase});
        RunCommand(Command::find);
    }
    int Sel() const { return view->List().Selected().value_or(-1); }
};
} // namespace

TEST_F(Utf8Dictionary, TheRuleTellsTheEncodingAndTheMarkIsNoPartOfTheFirstLine) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        bool mark;
        std::vector<std::string> lines;
    } cases[] = {
        {"café 喫茶店\r\nHund 犬\r\n", TextEncoding::utf8, false, {"café 喫茶店", "Hund 犬"}},
        {kBom + "café 喫茶店\r\n", TextEncoding::utf8, true, {"café 喫茶店"}},
        {kBom + "dog\r\n", TextEncoding::utf8, true, {"dog"}},
        {"dog\r\ncat\r\n", TextEncoding::shiftJis, false, {"dog", "cat"}},
        // Valid in both encodings (Shift-JIS would read "縺" and a lone byte): UTF-8, by the rule.
        {"\xE3\x81\x82\r\n", TextEncoding::utf8, false, {"\xE3\x81\x82"}},
        {SJ("dog 犬") + "\r\n", TextEncoding::shiftJis, false, {SJ("dog 犬")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Load(c.bytes), c.lines);
        EXPECT_EQ(dictionary.Encoding(), c.encoding);
        EXPECT_EQ(dictionary.HasByteOrderMark(), c.mark);
        EXPECT_EQ(list.GetTextEncoding(), c.encoding);
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(Utf8Dictionary, ALineHoldsWhat199BytesOfShiftJisHold) {
    struct Case {
        std::string line;
        bool fits;
    } cases[] = {
        {Repeat("é", 199), true}, // 398 bytes, 199 columns
        {Repeat("é", 200), false},
        {Repeat("喫", 99) + "a", true}, // 199 columns
        {Repeat("喫", 100), false},     // 200 columns
        {Repeat("😀", 99) + "ß", true},
        {Repeat("\xF0\x9D\x90\x80", 199), true}, // narrow four-byte letters: 796 bytes
        {Repeat("\xF0\x9D\x90\x80", 200), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.size());
        const std::vector<std::string> lines = Load("x\r\n" + c.line + "\r\ny é\r\n");
        if (c.fits) {
            EXPECT_EQ(lines, (std::vector<std::string>{"x", c.line, "y é"}));
            EXPECT_TRUE(desktop.boxes.empty());
        } else {
            EXPECT_EQ(lines, (std::vector<std::string>{"x"}));
            EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooLong}));
        }
        EXPECT_EQ(dictionary.IsLoadIncomplete(), !c.fits);
    }
    // A lone LF ends a line only where no CR lies within its 199 columns and its end.
    EXPECT_EQ(Load("é\nà\r\nü\r\n"), (std::vector<std::string>{"é\nà", "ü"}));
    EXPECT_EQ(Load(Repeat("é", 199) + "\n" + "à\r\n"), (std::vector<std::string>{Repeat("é", 199), "à"}));
    EXPECT_EQ(Load("é\nà\n"), (std::vector<std::string>{"é", "à"}));
}

TEST_F(Utf8Dictionary, SavingKeepsTheEncodingTheMarkAndEveryUntouchedByte) {
    // Lone LF inside a line, a no-break space, a decomposed accent: kept as they were.
    const std::vector<std::string> lines = {"~~~ Français", "café 喫茶店",
                                            "e\xCC\x81t\xC3\xA9\xC2\xA0"
                                            "夏",
                                            "  Der Hund läuft. 犬が走る。", "Straße 通り"};
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark);
        const std::string original = (mark ? kBom : "") + CrLfLines(lines);
        Load(original);
        ASSERT_EQ(list.Items(), lines);
        const std::string saved = SaveWithLine(4, "Straße 街路");
        std::vector<std::string> expected = lines;
        expected[4] = "Straße 街路";
        EXPECT_EQ(saved, (mark ? kBom : "") + CrLfLines(expected));
        EXPECT_EQ(ReadBytes(dir.File("dict.tx0")), original);
        EXPECT_FALSE(dictionary.IsModified());
        // It loads back as it was saved.
        EXPECT_EQ(Load(saved), expected);
        EXPECT_EQ(dictionary.HasByteOrderMark(), mark);
    }
}

TEST_F(Utf8Dictionary, AnEditIsCutAt199ColumnsAndMarksCountColumns) {
    Load("~~~\r\n" + Repeat("é", 197) + "\r\nmot 語\r\n");
    list.Select(2);
    ASSERT_TRUE(dictionary.CommitLineEdit(Repeat("ü", 150) + Repeat("喫", 30)));
    EXPECT_EQ(list.GetText(2), Repeat("ü", 150) + Repeat("喫", 24)); // 198 columns; the next would make 200
    // "* " takes the 197-column line to 199 columns; "+ " on top of that does not fit.
    list.Select(1);
    ASSERT_TRUE(dictionary.ToggleAsterisk());
    EXPECT_EQ(list.GetText(1), "* " + Repeat("é", 197));
    list.Select(1);
    desktop.ClearBoxes();
    ASSERT_TRUE(dictionary.ToggleStartMark());
    EXPECT_EQ(list.GetText(1), "* " + Repeat("é", 197));
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{SJ("1 行は長すぎるので + をつけられませんでした")}));
}

TEST_F(Utf8Dictionary, MarksTakeTheIdeographicSpaceOfUtf8) {
    Load("~~~\r\n*　été 夏\r\n　été 夏\r\n");
    list.Select(1);
    ASSERT_TRUE(dictionary.ToggleStartMark());
    EXPECT_EQ(list.GetText(1), "*+ été 夏"); // the ideographic space gives way to "+ "
    ASSERT_TRUE(dictionary.MarkLines(1, 2, LineKind::wordsAndExamples, true));
    EXPECT_EQ(list.GetText(2), "　* été 夏"); // after the leading blank
    ASSERT_TRUE(dictionary.MarkLines(1, 2, LineKind::wordsAndExamples, false));
    EXPECT_EQ(list.GetText(2), "　été 夏");
}

TEST_F(Utf8Search, FoldsAccentedLettersAndMatchesWholeCharacters) {
    path = PrepareDictionary("~~~\r\nCAFÉ 喫茶店\r\ncafé crème\r\nÉTÉ 夏\r\nx\xC2\xA9 y\r\n", "dict.txt");
    Start();
    desktop.ClearBoxes();
    ASSERT_EQ(view->List().GetTextEncoding(), TextEncoding::utf8);
    view->List().Select(0);
    Find("café");
    EXPECT_EQ(Sel(), 1);
    RunCommand(Command::findNext);
    EXPECT_EQ(Sel(), 2);
    Find("été", true); // letter case counts: "ÉTÉ" is not "été"
    // The message shows what Shift-JIS cannot hold as "?".
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{"?t?" + SJ(" は見つかりませんでした")}));
    desktop.ClearBoxes();
    Find("été");
    EXPECT_EQ(Sel(), 3);
    Find("\xA9"); // the tail of "©" alone is no character of the line
    EXPECT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(view->GetSearch().Text(), "\xA9");
    // A text of 100 columns is taken; one of 101 is refused.
    desktop.ClearBoxes();
    Find(Repeat("é", 100));
    EXPECT_EQ(view->GetSearch().Text(), Repeat("é", 100));
    desktop.ClearBoxes();
    Find(Repeat("茶", 50) + "a");
    EXPECT_EQ(desktop.Texts().front(), SJ("100 文字以内で入力してください。"));
}

TEST_F(Utf8Dictionary, OnlyTheBytesTheLoaderCanTakeTellTheEncoding) {
    // ASCII lines up to the reach, then a byte that would decide the other way.
    const auto padded = [](const std::string &head, const std::string &tail) {
        std::string bytes = head;
        const std::string line = std::string(97, 'a') + "\r\n";
        while (bytes.size() + line.size() <= kEncodingReach)
            bytes += line;
        bytes.append(kEncodingReach - bytes.size(), 'b');
        return bytes + tail;
    };
    struct Case {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {padded("dog\r\n", "\xC3\xA9\r\n"), TextEncoding::shiftJis},     // "é" past the reach
        {padded("caf\xC3\xA9\r\n", "\xFF\r\n"), TextEncoding::utf8},     // a non-UTF-8 byte past it
        {padded("caf\xC3\xA9\r\n", "\xC3\xA9\r\n"), TextEncoding::utf8}, // UTF-8 on both sides
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(c.bytes.size() - 3)));
        const std::vector<std::string> lines = Load(c.bytes);
        EXPECT_EQ(dictionary.Encoding(), c.encoding);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxListLines));
        EXPECT_EQ(lines[0], c.bytes.substr(0, c.bytes.find('\r')));
    }
}

TEST_F(Utf8Dictionary, AFileFarLargerThanTheListIsNotReadToItsEnd) {
    // A sparse file of a tebibyte of zero bytes (ASCII): reading it whole would take minutes.
    path = dir.File("huge.txt");
    WriteBytes(path, "dog\r\n");
    std::error_code error;
    std::filesystem::resize_file(path, std::uintmax_t{1} << 40, error);
    if (error)
        GTEST_SKIP() << "no sparse file of this size here: " << error.message();
    dictionary.SetPath(path);
    Run([&] { dictionary.LoadListFile(path); });
    EXPECT_EQ(dictionary.Encoding(), TextEncoding::shiftJis);
    EXPECT_EQ(list.Items().front(), "dog");
    EXPECT_TRUE(dictionary.IsLoadIncomplete());
    EXPECT_EQ(desktop.Texts(), (std::vector<std::string>{kTooLong}));
}
