/*
 * Checks the state a view has right after OnStart, from an empty folder, from stored settings and
 * from files that are missing or cannot be read, then how OnSize lays it out and what the frame
 * functions do with title, placement and close. The settings file carries state from one run to
 * the next, so several tests write its fields before starting or read its bytes after closing.
 * After a start, the first OnSize measures and later ones move the controls, which is why layout
 * tests call it twice before reading positions. The Frame tests call plain functions and need no
 * view.
 */
#include <gtest/gtest.h>

#include "Version.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"
#include "view/Frame.h"

namespace {
using InitialUpdate = ViewFixture;
}

TEST_F(InitialUpdate, FirstStartInAnEmptyFolder) {
    DrillView &v = Start();
    const std::string settingsBytes = ReadBytes(dir.File("Pocopoco.dat"));
    // ASSERT, because substr below throws if the file is shorter than the offset.
    ASSERT_EQ(settingsBytes.size(), 1000u);
    // 7D 00 00 00 is 125 as a little-endian 32-bit number, the same value as kProgramVersion in
    // the next check, so a new version number means changing both lines. The explicit length keeps
    // the zeros.
    EXPECT_EQ(settingsBytes.substr(100, 4), std::string("\x7D\0\0\0", 4));
    EXPECT_EQ(kProgramVersion, 125);
    EXPECT_EQ(v.Settings().Path(), dir.File("Pocopoco.dat"));
    EXPECT_TRUE(v.Settings().IsUsable());
    EXPECT_EQ(v.GetDictionary().Content(), ListContent::nothing);
    EXPECT_EQ(v.Practice().Count(), 0);
    EXPECT_TRUE(v.Practice().IsStale());
    EXPECT_TRUE(v.Practice().IsRestartPending());
    EXPECT_EQ(v.Counter().PendingSteps(), 0);
    EXPECT_EQ(v.List().GetCount(), 0);
    EXPECT_TRUE(v.GetDictionary().Path().empty());
    // This list and the next one together cover the option buttons: one choice of each group is
    // on, the others are off.
    for (Control id : {Control::kindBoth, Control::allLines, Control::foreignFirst, Control::fileOrder})
        EXPECT_EQ(v.Controls().IsChecked(id), true) << id;
    for (Control id : {Control::kindWords, Control::kindExamples, Control::markedOnly, Control::japaneseFirst,
                       Control::randomOrder})
        EXPECT_EQ(v.Controls().IsChecked(id), false) << id;
    EXPECT_EQ(v.Controls().GetFocusId(), Control::dictionaryField);
    EXPECT_TRUE(desktop.boxes.empty());
    // Both controls take the desktop's window colours found at start, while the desktop runs
    // with light grey.
    EXPECT_EQ(v.DrillBox().GetBackColor(), MakeRgb(255, 255, 255));
    EXPECT_EQ(v.List().GetTextColor(), MakeRgb(0, 0, 0));
    EXPECT_EQ(desktop.systemColors.window, MakeRgb(240, 240, 240));
    EXPECT_EQ(v.DrillBox().GetFont().faceName, SJ("ＭＳ ゴシック"));
    // The height is the size in pixels with a minus sign, so this is 18 pixels, the size from
    // which the drill box starts to grow in the font test below.
    EXPECT_EQ(v.DrillBox().GetFont().height, -18);
}

TEST_F(InitialUpdate, HelpLabelHoldsEightLines) {
    // Self-grading (on unless the settings file turns it off) adds its keys to the first lines.
    for (const bool grading : {true, false}) {
        // A new folder for each pass, so nothing stored by the first can reach the second.
        TempDir fresh;
        settings::Create(fresh.File("Pocopoco.dat"));
        // The stored byte is inverted: 0 means grading is on and 1 turns it off, so a zeroed field
        // gives the default.
        settings::WriteField(fresh.File("Pocopoco.dat"), settings::selfGrading,
                             std::string(1, grading ? '\0' : '\1'));
        view = std::make_unique<DrillView>(desktop);
        view->OnStart();
        const std::string text = view->HelpLabel().Text();
        // Eight line ends in both modes: grading lengthens existing lines and adds none, so the
        // label keeps its number of lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  grading ? SJ("Enter, ↓: 通常の練習 (答えのとき ○)") : SJ("Enter, ↓: 通常の練習"));
        EXPECT_NE(text.find(grading ? SJ("↑: 逆方向に表示   BS, 1: × で次へ\n") : SJ("\n↑: 逆方向に表示\n")),
                  std::string::npos);
        EXPECT_NE(text.find(SJ("ダブルクリックするとその行から練習開始\n")), std::string::npos);
        // The view belongs to the fixture and would outlive fresh, so it is destroyed while its
        // folder still exists.
        view.reset();
    }
}

TEST_F(InitialUpdate, StoredDictionaryAndOptionsAreRestored) {
    const std::string path = PrepareDictionary(CrLfLines({SJ("apple りんご"), SJ("  I run. 私は走る。")}));
    // One byte for each group of options. The 2 in the first selects the examples; a 1 in the
    // others selects the choice that is not the default.
    settings::WriteField(dir.File("Pocopoco.dat"), settings::practiceOptions,
                         std::string("\x02\x01\x01\x01", 4));
    DrillView &v = Start();
    EXPECT_EQ(v.GetDictionary().Path(), path);
    EXPECT_EQ(v.GetDictionary().Content(), ListContent::dictionary);
    EXPECT_EQ(v.List().GetText(0), SJ("apple りんご"));
    // The field shows the path after one leading space, which is not part of the stored path.
    EXPECT_EQ(v.Controls().TextOf(Control::dictionaryField), " " + path);
    EXPECT_EQ(v.Controls().TextOf(Control::statusLabel), SJ("辞書ファイルを下のリストに表示しています"));
    for (Control id :
         {Control::kindExamples, Control::markedOnly, Control::japaneseFirst, Control::randomOrder})
        EXPECT_EQ(v.Controls().IsChecked(id), true) << id;
    EXPECT_TRUE(v.Practice().IsStale());
}

// A dictionary that is simply gone is dropped without a word, unlike a FIFO found under its name,
// which is reported.
TEST_F(InitialUpdate, DeletedDictionaryGivesAnEmptyListWithoutMessage) {
    const std::string path = PrepareDictionary("a b\r\n");
    std::filesystem::remove(path);
    DrillView &v = Start();
    EXPECT_TRUE(v.GetDictionary().Path().empty());
    EXPECT_EQ(v.List().GetCount(), 0);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(v.Controls().TextOf(Control::statusLabel), "");
}

TEST_F(InitialUpdate, UnreadableSettingsFileIsReportedAndLeftAlone) {
    std::filesystem::create_directory(dir.Path() / "Pocopoco.dat"); // a folder in its place
    DrillView &v = Start();
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_FALSE(v.Settings().IsUsable());
    EXPECT_EQ(v.GetDictionary().Content(), ListContent::nothing);
    // The folder is neither removed nor replaced by a new settings file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Pocopoco.dat"));
}

TEST_F(InitialUpdate, SettingsFileUnreadableAtStartIsNotWrittenAtClose) {
    std::filesystem::create_directory(dir.Path() / "Pocopoco.dat"); // a folder in its place
    DrillView &v = Start();
    ASSERT_FALSE(v.Settings().IsUsable());
    // The learner puts a settings file in place while the program runs: it was never read, so
    // the close leaves every byte of it as found, the placement and the options included.
    std::filesystem::remove(dir.Path() / "Pocopoco.dat");
    // Filled with one nonzero byte, so a placement, an option or a version written anywhere in the
    // file would show.
    std::string found(1000, '\x5A');
    WriteBytes(dir.File("Pocopoco.dat"), found);
    desktop.ClearBoxes();
    // Whether the settings are usable was decided at the start and is not asked again, so the
    // close skips its writes even though a regular file is there now, and reports nothing.
    EXPECT_TRUE(frame::OnClose(v, {10, 20, 710, 520}, {1000, 800}));
    v.OnClosed();
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), found);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST(Frame, PlacementWhollyOffTheScreensOpensOnTheFirst) {
    // The second screen begins at x = 1000, where the first ends. Right and bottom edges lie
    // outside a rectangle, so a window starting at x = 2280 touches the second screen without
    // being on it.
    const std::vector<Rect> screens = {{0, 0, 1000, 800}, {1000, 0, 2280, 1024}};
    struct Case {
        const char *name;
        Rect stored;
        Rect opened;
    } cases[] = {
        {"inside", {100, 80, 600, 480}, {100, 80, 600, 480}},
        {"partly left of the screen", {-300, 80, 200, 480}, {-300, 80, 200, 480}},
        {"on the second screen", {1500, 900, 2000, 1200}, {1500, 900, 2000, 1200}},
        {"far left", {-32767, 80, -32267, 480}, {0, 80, 500, 480}},
        {"far below", {100, 5000, 600, 5400}, {100, 400, 600, 800}},
        {"right of every screen", {2280, 100, 2780, 500}, {500, 100, 1000, 500}},
        {"touching the right edge only", {2280, 0, 2400, 100}, {880, 0, 1000, 100}},
        {"larger than the screen", {-9000, -9000, -7000, -7500}, {0, 0, 2000, 1500}},
    };
    // A window that overlaps a screen stays as it is, even if part of it is outside. One wholly
    // outside keeps its size and is pushed into the first screen: far left, 500 wide, goes from
    // -32767 to 0; far below, 400 high, ends at 800 and so begins at 400. If it is larger than the
    // screen, as with 2000 by 1500, the top left corner wins and it starts at 0, 0.
    for (const Case &c : cases)
        EXPECT_EQ(frame::PlaceOnScreen(c.stored, screens), c.opened) << c.name;
    // With no screen known there is nothing to move it onto, so the rectangle comes back
    // unchanged.
    EXPECT_EQ(frame::PlaceOnScreen({-5000, 0, -4000, 100}, {}), (Rect{-5000, 0, -4000, 100}));
}

TEST_F(InitialUpdate, LayoutMeasuresFirstThenFollowsTheSize) {
    DrillView &v = Start();
    const Rect boxBefore = v.DrillBox().Geometry();
    EXPECT_FALSE(v.GetLayout().IsMeasured());
    v.OnSize(800, 600);
    EXPECT_TRUE(v.GetLayout().IsMeasured());
    EXPECT_EQ(v.DrillBox().Geometry(), boxBefore); // the measuring step moves nothing
    // H comes from the measuring step and depends on the font, so the expected positions are
    // worked out from it instead of being fixed numbers.
    const int H = v.GetLayout().GetMeasures().helpLabelHeight;
    v.OnSize(800, 600);
    EXPECT_EQ(v.DrillBox().Geometry(), (Rect{5, 5, 795, 55}));
    // The list takes the height that is left. Its bottom is at 590 - H, 5 above the help label,
    // which begins at 595 - H.
    EXPECT_EQ(v.List().Geometry(), (Rect{5, 80, 795, 80 + 600 - H - 90}));
    v.OnSize(1000, 700);
    EXPECT_EQ(v.DrillBox().Geometry().Width(), 990);
    EXPECT_EQ(v.List().Geometry().Height(), 700 - H - 90);
    EXPECT_EQ(v.HelpLabel().Geometry().top, 700 - H - 5);
    const Rect field = v.Controls().Find(Control::dictionaryField)->Geometry();
    EXPECT_EQ(field.left, v.GetLayout().GetMeasures().dictFieldLeft);
    EXPECT_EQ(field.right, 1000 - 5);
    // The two groups share the height H with a gap of 5. Taking H - H / 2 for the second keeps the
    // pixel that integer division drops: H = 101 gives 50 and 46, together 96.
    EXPECT_EQ(v.Controls().Find(Control::directionGroup)->Geometry().Height(), H / 2);
    EXPECT_EQ(v.Controls().Find(Control::kindGroup)->Geometry().Height(), H - H / 2 - 5);
}

// A box font whose line is taller than the default font's makes the drill box taller by the
// difference at once and at the next start; the line below the box moves down with it and the
// list gives up the height, while the option area stays at the bottom.
TEST_F(InitialUpdate, DrillBoxGrowsWithTheLineOfItsFont) {
    struct Case {
        const char *name;
        int pixels;
        // The pixels beyond the default 18, and 0 for smaller fonts: 19 gives 1, 48 gives 30, and
        // 12 gives 0 and not -6.
        int growth;
    } cases[] = {
        {"default size", 18, 0}, {"smaller", 12, 0}, {"one pixel taller", 19, 1}, {"36 points", 48, 30}};
    for (const Case &c : cases) {
        // The folder stays the same for all cases, so each new start begins with the font that the
        // case before it stored.
        view.reset();
        Start();
        view->OnSize(800, 600);
        // Read between the two OnSize calls on purpose: the first one just measures, so these are
        // the positions without any growth. After the second call they would include that of the
        // previous case's font.
        const Rect status = view->Controls().Find(Control::statusLabel)->Geometry();
        const Rect caption = view->Controls().Find(Control::dictionaryCaption)->Geometry();
        view->OnSize(800, 600);
        const int H = view->GetLayout().GetMeasures().helpLabelHeight;
        FontSpec chosen = DefaultFontDescription();
        chosen.height = -c.pixels;
        chosen.faceName = "IPAGothic";
        desktop.fontAnswers = {chosen};
        RunCommand(Command::boxFont);
        // The first pass checks the view right after the command, with no OnSize in between, so
        // the command itself has to lay out again. The second checks a new view that knows the
        // font from the settings file.
        for (int run = 0; run < 2; ++run) {
            // Bound anew in each pass, because the first pass ends by replacing the view.
            DrillView &v = *view;
            const std::string when = std::string(c.name) + (run == 0 ? ", chosen" : ", after a new start");
            EXPECT_EQ(v.DrillBox().Geometry(), (Rect{5, 5, 795, 55 + c.growth})) << when;
            EXPECT_EQ(v.Controls().Find(Control::dictionaryField)->Geometry().top, 55 + c.growth) << when;
            // The top moves down by the growth while the bottom stays at 590 - H, so the list
            // alone pays for the taller box.
            EXPECT_EQ(v.List().Geometry(), (Rect{5, 80 + c.growth, 795, 600 - H - 10})) << when;
            EXPECT_EQ(v.Controls().Find(Control::statusLabel)->Geometry().top, status.top + c.growth) << when;
            EXPECT_EQ(v.Controls().Find(Control::dictionaryCaption)->Geometry().left, caption.left) << when;
            EXPECT_EQ(v.Controls().Find(Control::dictionaryCaption)->Geometry().top, caption.top + c.growth)
                << when;
            EXPECT_EQ(v.HelpLabel().Geometry().top, 600 - H - 5) << when;
            EXPECT_EQ(v.Controls().Find(Control::kindGroup)->Geometry().top, 600 - H - 5) << when;
            if (run == 0) {
                view.reset();
                Start();
                view->OnSize(800, 600);
                view->OnSize(800, 600);
            }
        }
    }
}

TEST(Frame, TitleIsThePrefixAndTheDate) {
    const std::string title = frame::Title({2024, 1, 5});
    // In Shift-JIS bytes the prefix is 11 wide spaces (22), 8 wide letters (16) and 17 plain
    // spaces, together 55. The date has 14: four digits, two columns each for month and day, and
    // three characters of 2 bytes.
    ASSERT_EQ(title.size(), 55u + 14u);
    std::string prefix;
    for (int i = 0; i < 11; ++i)
        prefix += "\x81\x40";
    prefix += SJ("Ｐｏｃｏｐｏｃｏ") + std::string(17, ' ');
    EXPECT_EQ(title, prefix + SJ("2024年 1月 5日"));
}

TEST_F(InitialUpdate, CloseStaysOpenWhenTheSaveFails) {
    const std::string dict = PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    DrillView &v = Start();
    // Marking the lines changes the dictionary, which gives the close something to save.
    RunCommand(Command::markAll);
    ASSERT_TRUE(v.GetDictionary().IsModified());
    desktop.ClearBoxes();
    // While this hook is set, every write that asks it fails. It is cleared straight after the
    // call, before any ASSERT can leave the test, because it would otherwise stay in force for
    // later tests.
    SetWriteFaultHook([](const std::string &) { return true; });
    const bool closed = frame::OnClose(v, {10, 10, 700, 500}, {1000, 800});
    SetWriteFaultHook(nullptr);
    EXPECT_FALSE(closed);
    ASSERT_FALSE(desktop.boxes.empty());
    EXPECT_EQ(desktop.boxes.back().icon, MessageIcon::stop);
    EXPECT_EQ(ReadBytes(dict), CrLfLines({"apple " + SJ("りんご")}));
    // The failed save ends the close before the placement is stored, so these 16 bytes are still
    // zero.
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(292, 16), std::string(16, '\0')); // no placement yet
    // Still changed (the failed save kept the change to save), and answered No, the close goes
    // on and stores the placement.
    ASSERT_TRUE(v.GetDictionary().IsModified());
    desktop.ClearBoxes();
    // With No the change is given up: the dictionary on disk stays as it was and the close goes
    // on.
    desktop.answers = {Answer::no};
    EXPECT_TRUE(frame::OnClose(v, {10, 10, 710, 510}, {1000, 800}));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(ReadBytes(dict), CrLfLines({"apple " + SJ("りんご")}));
    // The left edge 10 on a screen 1000 wide is stored as 100, so the field does not hold plain
    // pixels; the value agrees with ten-thousandths of the width.
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(292, 4), settings::Int32Bytes(100));
}
