#include <gtest/gtest.h>

#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"
#include "view/Frame.h"

namespace {
using InitialUpdate = ViewFixture;
}

TEST_F(InitialUpdate, FirstStartInAnEmptyFolder) {
    CPocopocoView &v = Start();
    const std::string settingsBytes = ReadBytes(dir.File("Pocopoco.dat"));
    ASSERT_EQ(settingsBytes.size(), 1000u);
    EXPECT_EQ(settingsBytes.substr(100, 4), std::string("\x7D\0\0\0", 4));
    EXPECT_EQ(v.m_settingsPath, dir.File("Pocopoco.dat"));
    EXPECT_EQ(v.m_listContent, 0);
    EXPECT_EQ(v.m_practiceCount, 0);
    EXPECT_EQ(v.m_practiceStale, 1);
    EXPECT_EQ(v.m_restartPending, 1);
    EXPECT_EQ(v.m_pendingSteps, 0);
    EXPECT_EQ(v.m_version, 125);
    EXPECT_EQ(v.m_dictList.GetCount(), 0);
    EXPECT_TRUE(v.m_dictPath.empty());
    for (int id : {IDC_KIND_BOTH, IDC_ALL_LINES, IDC_FOREIGN_FIRST, IDC_FILE_ORDER})
        EXPECT_EQ(v.Form().IsDlgButtonChecked(id), BST_CHECKED) << id;
    for (int id : {IDC_KIND_WORDS, IDC_KIND_EXAMPLES, IDC_MARKED_ONLY, IDC_JAPANESE_FIRST, IDC_RANDOM_ORDER})
        EXPECT_EQ(v.Form().IsDlgButtonChecked(id), BST_UNCHECKED) << id;
    EXPECT_EQ(v.Form().GetFocusId(), IDC_DICT_FIELD);
    EXPECT_TRUE(desktop.boxes.empty());
    // Both controls take the desktop's window colours found at start, while the desktop runs
    // with light grey.
    EXPECT_EQ(v.m_drillBox.GetBackColor(), RGB(255, 255, 255));
    EXPECT_EQ(v.m_dictList.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(desktop.systemColors.window, RGB(240, 240, 240));
    EXPECT_EQ(v.m_drillBox.GetFont().lfFaceName, SJ("ＭＳ ゴシック"));
    EXPECT_EQ(v.m_drillBox.GetFont().lfHeight, -18);
}

TEST_F(InitialUpdate, HelpLabelHoldsEightLines) {
    CPocopocoView &v = Start();
    const std::string text = v.m_helpLabel.GetWindowText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    EXPECT_EQ(text.substr(0, text.find('\n')), SJ("Enter, ↓: 通常の練習"));
    EXPECT_NE(text.find(SJ("ダブルクリックするとその行から練習開始\n")), std::string::npos);
}

TEST_F(InitialUpdate, StoredDictionaryAndOptionsAreRestored) {
    const std::string path = PrepareDictionary(CrLfLines({SJ("apple りんご"), SJ("  I run. 私は走る。")}));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::itemKind, std::string("\x02\x01\x01\x01", 4));
    CPocopocoView &v = Start();
    EXPECT_EQ(v.m_dictPath, path);
    EXPECT_EQ(v.m_listContent, 1);
    EXPECT_EQ(v.m_dictList.GetText(0), SJ("apple りんご"));
    EXPECT_EQ(v.Form().GetDlgItemText(IDC_DICT_FIELD), " " + path);
    EXPECT_EQ(v.Form().GetDlgItemText(IDC_STATUS_LABEL), SJ("辞書ファイルを下のリストに表示しています"));
    for (int id : {IDC_KIND_EXAMPLES, IDC_MARKED_ONLY, IDC_JAPANESE_FIRST, IDC_RANDOM_ORDER})
        EXPECT_EQ(v.Form().IsDlgButtonChecked(id), BST_CHECKED) << id;
    EXPECT_EQ(v.m_practiceStale, 1);
}

TEST_F(InitialUpdate, DeletedDictionaryGivesAnEmptyListWithoutMessage) {
    const std::string path = PrepareDictionary("a b\r\n");
    std::filesystem::remove(path);
    CPocopocoView &v = Start();
    EXPECT_TRUE(v.m_dictPath.empty());
    EXPECT_EQ(v.m_dictList.GetCount(), 0);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(v.Form().GetDlgItemText(IDC_STATUS_LABEL), "");
}

TEST_F(InitialUpdate, UnreadableSettingsFileIsReportedAndLeftAlone) {
    std::filesystem::create_directory(dir.Path() / "Pocopoco.dat"); // a folder in its place
    CPocopocoView &v = Start();
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::stop);
    EXPECT_FALSE(v.m_settingsUsable);
    EXPECT_EQ(v.m_listContent, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Pocopoco.dat"));
}

TEST_F(InitialUpdate, LayoutMeasuresFirstThenFollowsTheSize) {
    CPocopocoView &v = Start();
    const CRect boxBefore = v.m_drillBox.GetRect();
    v.OnSize(800, 600);
    EXPECT_EQ(v.m_layoutMeasured, 1);
    EXPECT_EQ(v.m_drillBox.GetRect(), boxBefore); // the measuring step moves nothing
    const int H = v.m_helpLabelHeight;
    v.OnSize(800, 600);
    EXPECT_EQ(v.m_drillBox.GetRect(), (CRect{5, 5, 795, 55}));
    EXPECT_EQ(v.m_dictList.GetRect(), (CRect{5, 80, 795, 80 + 600 - H - 90}));
    v.OnSize(1000, 700);
    EXPECT_EQ(v.m_drillBox.GetRect().Width(), 990);
    EXPECT_EQ(v.m_dictList.GetRect().Height(), 700 - H - 90);
    EXPECT_EQ(v.m_helpLabel.GetRect().top, 700 - H - 5);
    const CRect field = v.Form().GetDlgItem(IDC_DICT_FIELD)->GetRect();
    EXPECT_EQ(field.left, v.m_dictFieldLeft);
    EXPECT_EQ(field.right, 1000 - 5);
    EXPECT_EQ(v.Form().GetDlgItem(IDC_DIRECTION_GROUP)->GetRect().Height(), H / 2);
    EXPECT_EQ(v.Form().GetDlgItem(IDC_KIND_GROUP)->GetRect().Height(), H - H / 2 - 5);
}

TEST(Frame, TitleIsThePrefixAndTheDate) {
    const std::string title = frame::Title({2024, 1, 5});
    ASSERT_EQ(title.size(), 55u + 14u);
    std::string prefix;
    for (int i = 0; i < 11; ++i)
        prefix += "\x81\x40";
    prefix += SJ("Ｐｏｃｏｐｏｃｏ") + std::string(17, ' ');
    EXPECT_EQ(title, prefix + SJ("2024年 1月 5日"));
}

TEST_F(InitialUpdate, CloseStaysOpenWhenTheSaveFails) {
    const std::string dict = PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    CPocopocoView &v = Start();
    Command(ID_MARK_ALL);
    ASSERT_EQ(v.m_dictModified, 1);
    desktop.ClearBoxes();
    SetWriteFaultHook([](const std::string &) { return true; });
    const bool closed = frame::OnClose(v, {10, 10, 700, 500}, {1000, 800});
    SetWriteFaultHook(nullptr);
    EXPECT_FALSE(closed);
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().icon, MbIcon::stop);
    EXPECT_EQ(ReadBytes(dict), CrLfLines({"apple " + SJ("りんご")}));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(292, 16), std::string(16, '\0')); // no placement yet
    // Answered No, the close goes on and stores the placement.
    desktop.answers = {IDNO};
    v.m_dictModified = 1;
    EXPECT_TRUE(frame::OnClose(v, {10, 10, 710, 510}, {1000, 800}));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(292, 4), settings::Int32Bytes(100));
}
