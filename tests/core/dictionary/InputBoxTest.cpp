/*
 * Drives the number entry dialog without a window: a test puts a mode word and an upper limit into
 * the view, and the dialog reads them each time it opens. Scripted answers on the desktop stand in
 * for typing, each one an entry followed by Enter or, with false, by Esc. The tests then compare
 * the labels, the result code, the stored value and the messages shown. Answers are used up in
 * order, so what one opening leaves over has to be cleared before the next.
 */
#include <gtest/gtest.h>

#include "counter/InputBox.h"
#include "platform/Text.h"
#include "support/ViewFixture.h"

namespace {
class InputBox : public ViewFixture {
protected:
    void SetUp() override {
        Start();
        desktop.ClearBoxes();
    }
};
} // namespace

TEST_F(InputBox, ModesLabelTheBox) {
    struct Case {
        const char *mode;
        const char *title;
        const char *label1;
        const char *label2;
        const char *label3;
    } cases[] = {
        {"count1", "カウントの修正", "", "西暦の日付６桁", ""},
        {"count2", "カウントの修正", "", "新しいカウント", ""},
        {"first line", "", "", "最初 の行の入力", ""},
        {"last line", "", "", "最後 の行の入力", ""},
        {"word", "", "0: 単語と例文の両方", "1: 単語のみ", "2: 例文のみ"},
        {"Word", "", "", "", ""}, // keywords are compared exactly
        {"", "", "", "", ""},
    };
    // One box serves all the modes, so each opening has to overwrite what the case before it set:
    // "Word" directly follows "word" and must blank all three labels.
    CInputBox box(*view);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        view->m_inputMode = c.mode;
        box.m_number.SetWindowText("left over");
        EXPECT_TRUE(box.OnInitDialog());
        EXPECT_EQ(box.m_mode, c.mode);
        EXPECT_EQ(box.m_title, SJ(c.title));
        EXPECT_EQ(box.m_label1.GetWindowText(), SJ(c.label1));
        EXPECT_EQ(box.m_label2.GetWindowText(), SJ(c.label2));
        EXPECT_EQ(box.m_label3.GetWindowText(), SJ(c.label3));
        EXPECT_EQ(box.m_number.GetWindowText(), "");
        EXPECT_EQ(box.m_controls.GetFocusId(), CInputBox::IDC_NUMBER);
    }
}

TEST_F(InputBox, EntriesAreCheckedByRangeThenByTheIntegerExchange) {
    const std::string notInteger = SJ("整数を入力してください。");
    const std::string notWord = SJ("0,1,2 のいずれか入力してください");
    const std::string outOfTen = SJ("1 から 10 までの数字を入れてください");
    struct Case {
        const char *mode;
        int max;
        std::vector<std::string> typed; // each followed by Enter; Esc after the last
        int result;
        long value;
        std::vector<std::string> messages;
    } cases[] = {
        {"first line", 10, {""}, IDCANCEL, -1, {outOfTen}},
        {"first line", 10, {"3x", "3"}, IDOK, 3, {notInteger}},
        {"last line", 10, {" 7 "}, IDOK, 7, {}},
        {"last line", 10, {"\t7\t"}, IDOK, 7, {}},
        {"first line", 10, {"11", "0", "-1", "10"}, IDOK, 10, {outOfTen, outOfTen, outOfTen}},
        {"first line",
         0,
         {"1", "0"},
         IDCANCEL,
         -1,
         {SJ("1 から 0 までの数字を入れてください"), SJ("1 から 0 までの数字を入れてください")}},
        {"word", 0, {""}, IDCANCEL, -1, {notInteger}},
        {"word", 0, {"3", "-1", "2"}, IDOK, 2, {notWord, notWord}},
        {"word", 0, {"0"}, IDOK, 0, {}},
        {"word", 0, {"-0", "+0", "00"}, IDOK, 0, {notInteger, notInteger}},
        {"count1", 0, {"-240105"}, IDOK, -240105, {}},
        {"count2", 0, {"1 2", "+12"}, IDOK, 12, {notInteger}},
        {"count2", 0, {"99999999999", "2147483647"}, IDOK, 2147483647, {notInteger}},
        {"other", 0, {"abc", "0x10", "5"}, IDOK, 5, {notInteger, notInteger}},
    };
    // With "first line" and a limit of 10, an empty entry gets the range message, while "3x"
    // passes the range check and is refused only as no integer; "3" then closes the box with 3. In
    // "word" mode "-0" is likewise within 0 to 2 but fails as an integer, whereas "00" is taken as
    // 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.typed.front());
        CInputBox box(*view);
        // A start value that shows whether the dialog wrote anything: cancelled cases must still
        // hold -1.
        box.m_value = -1;
        view->m_inputMode = c.mode;
        view->m_inputMax = c.max;
        desktop.ClearBoxes();
        for (const auto &t : c.typed)
            desktop.inputBoxAnswers.push_back({t});
        // Ends the dialog when the last typed entry is refused as well. An accepted entry leaves
        // this answer unused, which is why the queue is emptied after each case.
        desktop.inputBoxAnswers.push_back({"", false});
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.m_value, c.value);
        EXPECT_EQ(desktop.Texts(), c.messages);
        desktop.inputBoxAnswers.clear();
    }
}

TEST_F(InputBox, EveryOpeningStartsEmptyAndReadsTheViewAgain) {
    CInputBox box(*view);
    view->m_inputMode = "first line";
    view->m_inputMax = 5;
    desktop.inputBoxAnswers.push_back({"4"});
    ASSERT_EQ(box.DoModal(), IDOK);
    view->m_inputMode = "last line";
    view->m_inputMax = 3;
    // The same "4" that fitted the limit of 5 is now above 3, so it is refused and the Esc answer
    // closes the box.
    desktop.inputBoxAnswers.push_back({"4"});
    desktop.inputBoxAnswers.push_back({"", false});
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_EQ(box.m_value, 4); // kept from the first opening
    EXPECT_EQ(box.m_mode, "last line");
    // One text per opening, not per answer: three answers were given, but the box opened twice.
    EXPECT_EQ(desktop.dialogOpenTexts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{SJ("1 から 3 までの数字を入れてください")});
}

TEST_F(InputBox, RefusedExchangeLeavesTheFocusInTheField) {
    CInputBox box(*view);
    view->m_inputMode = "count1";
    box.OnInitDialog();
    // Opening already focuses the number field, so the focus is moved away first; otherwise the
    // check after OnOK would prove nothing.
    box.m_controls.SetFocusId(CInputBox::IDC_LABEL1);
    box.m_number.SetWindowText("x");
    EXPECT_FALSE(box.OnOK());
    EXPECT_EQ(box.m_controls.GetFocusId(), CInputBox::IDC_NUMBER);
    EXPECT_EQ(box.m_number.GetWindowText(), "x");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::exclamation);
    EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
}
