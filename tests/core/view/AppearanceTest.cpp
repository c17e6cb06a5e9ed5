#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {

class AppearanceCommands : public ViewFixture {
protected:
    // Starts on a one-line dictionary with an F2 edit open, so that a command's end of the edit
    // shows; nothing else of the start is left on the record.
    CPocopocoView &StartEditing() {
        PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
        Start();
        OpenLineEdit(0);
        return *view;
    }
};

constexpr SystemColors kProgramColors{RGB(0, 120, 215), RGB(255, 255, 255), RGB(240, 240, 240), RGB(0, 0, 0)};

bool operator==(const SystemColors &a, const SystemColors &b) {
    return a.highlight == b.highlight && a.highlightText == b.highlightText && a.window == b.window &&
           a.windowText == b.windowText;
}

struct ColorCase {
    const char *name;
    int command;
    std::size_t offset;
    bool box;
    bool back;
};

const ColorCase kColorCases[] = {
    {"BoxText", ID_BOX_TEXT_COLOR, 208, true, false},
    {"BoxBack", ID_BOX_BACK_COLOR, 204, true, true},
    {"ListText", ID_LIST_TEXT_COLOR, 252, false, false},
    {"ListBack", ID_LIST_BACK_COLOR, 248, false, true},
};

LOGFONT ChosenFont(int height, int weight, std::uint8_t italic, const std::string &face) {
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfCharSet = 128; // the script picked in the dialog
    f.lfFaceName = face;
    return f;
}

LOGFONT DefaultFont() {
    LOGFONT f;
    f.lfHeight = -18;
    f.lfWeight = 400;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfFaceName = SJ("ＭＳ ゴシック");
    return f;
}

} // namespace

TEST_F(AppearanceCommands, ColorCommandsApplyStoreAndEndTheLineEdit) {
    for (const ColorCase &c : kColorCases) {
        SCOPED_TRACE(c.name);
        CPocopocoView &v = StartEditing();
        const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
        desktop.systemColors.window = RGB(1, 2, 3); // another program changed it meanwhile
        desktop.colorDialogInitial.clear();
        desktop.colorAnswers = {RGB(0x12, 0x34, 0x56)};
        Command(c.command);

        const Painted which = c.box ? Painted::drillBox : Painted::list;
        const Appearance &look = v.GetAppearance();
        EXPECT_EQ(c.back ? look.BackColor(which) : look.TextColor(which), RGB(0x12, 0x34, 0x56));
        const CWnd &control = c.box ? static_cast<CWnd &>(v.DrillBox()) : static_cast<CWnd &>(v.DictList());
        EXPECT_EQ(c.back ? control.GetBackColor() : control.GetTextColor(), RGB(0x12, 0x34, 0x56));
        // The other control keeps the window colours.
        const CWnd &other = c.box ? static_cast<CWnd &>(v.DictList()) : static_cast<CWnd &>(v.DrillBox());
        EXPECT_EQ(other.GetBackColor(), RGB(255, 255, 255));
        EXPECT_EQ(other.GetTextColor(), RGB(0, 0, 0));

        std::string expected = before;
        expected.replace(c.offset, 4, std::string("\x12\x34\x56\0", 4));
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
        EXPECT_TRUE(desktop.systemColors == kProgramColors);
        EXPECT_FALSE(v.IsEditing());
        EXPECT_EQ(desktop.colorDialogInitial, std::vector<COLORREF>{0});
        EXPECT_TRUE(desktop.boxes.empty());
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(AppearanceCommands, ColorDialogAlwaysOpensOnBlack) {
    Start();
    desktop.colorAnswers = {RGB(200, 10, 10), RGB(10, 200, 10)};
    Command(ID_BOX_BACK_COLOR);
    Command(ID_BOX_BACK_COLOR);
    Command(ID_LIST_TEXT_COLOR); // no answer left: Cancel
    EXPECT_EQ(desktop.colorDialogInitial, (std::vector<COLORREF>{0, 0, 0}));
}

TEST_F(AppearanceCommands, CancelInAnyDialogChangesNothing) {
    for (int command : {ID_BOX_TEXT_COLOR, ID_BOX_BACK_COLOR, ID_LIST_TEXT_COLOR, ID_LIST_BACK_COLOR,
                        ID_BOX_FONT, ID_LIST_FONT}) {
        SCOPED_TRACE(command);
        CPocopocoView &v = StartEditing();
        const SystemColors sentinel{RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};
        desktop.systemColors = sentinel;
        const std::string settingsBefore = ReadBytes(dir.File("Pocopoco.dat"));
        const LOGFONT boxFont = v.DrillBox().GetFont();
        const LOGFONT listFont = v.DictList().GetFont();
        desktop.colorAnswers = {std::nullopt};
        desktop.fontAnswers = {std::nullopt};
        Command(command);

        EXPECT_TRUE(v.IsEditing());
        EXPECT_TRUE(desktop.systemColors == sentinel);
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), settingsBefore);
        const Appearance &look = v.GetAppearance();
        for (COLORREF c : {look.BackColor(Painted::drillBox), look.BackColor(Painted::list),
                           v.DrillBox().GetBackColor(), v.DictList().GetBackColor()})
            EXPECT_EQ(c, RGB(255, 255, 255));
        for (COLORREF c : {look.TextColor(Painted::drillBox), look.TextColor(Painted::list),
                           v.DrillBox().GetTextColor(), v.DictList().GetTextColor()})
            EXPECT_EQ(c, RGB(0, 0, 0));
        EXPECT_EQ(v.DrillBox().GetFont(), boxFont);
        EXPECT_EQ(v.DictList().GetFont(), listFont);
        for (const Painted which : {Painted::drillBox, Painted::list}) {
            EXPECT_EQ(look.StoredFont(which).height, 0);
            EXPECT_TRUE(look.StoredFont(which).faceName.empty());
        }
        EXPECT_TRUE(desktop.boxes.empty());
        view.reset();
        desktop.systemColors = {RGB(0, 120, 215), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
    }
}

TEST_F(AppearanceCommands, ResetStoresZerosAndTheNextStartUsesTheWindowColors) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    CPocopocoView &v = Start();
    desktop.colorAnswers = {RGB(9, 9, 9), RGB(8, 8, 8), RGB(7, 7, 7), RGB(6, 6, 6)};
    for (int command : {ID_BOX_TEXT_COLOR, ID_BOX_BACK_COLOR, ID_LIST_TEXT_COLOR, ID_LIST_BACK_COLOR})
        Command(command);
    const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
    ASSERT_EQ(before.substr(204, 8), std::string("\x08\x08\x08\0\x09\x09\x09\0", 8));
    OpenLineEdit(0);
    desktop.systemColors.window = RGB(1, 2, 3);
    Command(ID_RESET_COLORS);

    std::string expected = before;
    expected.replace(204, 8, std::string(8, '\0'));
    expected.replace(248, 8, std::string(8, '\0'));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
    EXPECT_FALSE(v.IsEditing());
    EXPECT_TRUE(desktop.systemColors == kProgramColors);
    for (const CWnd *c : {static_cast<CWnd *>(&v.DrillBox()), static_cast<CWnd *>(&v.DictList())}) {
        EXPECT_EQ(c->GetBackColor(), RGB(255, 255, 255));
        EXPECT_EQ(c->GetTextColor(), RGB(0, 0, 0));
    }
    EXPECT_EQ(v.GetAppearance().BackColor(Painted::drillBox), RGB(255, 255, 255));
    EXPECT_EQ(v.GetAppearance().BackColor(Painted::list), RGB(255, 255, 255));

    view.reset();
    desktop.systemColors = {RGB(0, 120, 215), RGB(255, 255, 255), RGB(250, 250, 200), RGB(0, 0, 90)};
    CPocopocoView &next = Start();
    EXPECT_EQ(next.DrillBox().GetBackColor(), RGB(250, 250, 200));
    EXPECT_EQ(next.DrillBox().GetTextColor(), RGB(0, 0, 90));
    EXPECT_EQ(next.DictList().GetBackColor(), RGB(250, 250, 200));
    EXPECT_EQ(next.DictList().GetTextColor(), RGB(0, 0, 90));
}

TEST_F(AppearanceCommands, TextColorEqualToBackgroundIsKeptForTheRun) {
    CPocopocoView &v = Start();
    desktop.colorAnswers = {RGB(0, 0, 0)}; // the box's text colour
    Command(ID_BOX_BACK_COLOR);
    EXPECT_EQ(v.DrillBox().GetBackColor(), RGB(0, 0, 0));
    EXPECT_EQ(v.DrillBox().GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(204, 4), std::string(4, '\0'));
}

TEST_F(AppearanceCommands, ColorWithoutSettingsFileIsReportedAndKeptForTheRun) {
    CPocopocoView &v = StartEditing();
    std::filesystem::remove(dir.File("Pocopoco.dat"));
    desktop.colorAnswers = {RGB(50, 60, 70)};
    Command(ID_LIST_BACK_COLOR);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::stop);
    EXPECT_EQ(v.DictList().GetBackColor(), RGB(50, 60, 70));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pocopoco.dat")));
    EXPECT_TRUE(v.IsEditing()); // the command stopped at the failed write
}

TEST_F(AppearanceCommands, FontCommandsApplyAndStoreTheChoice) {
    struct Case {
        int command;
        std::size_t offset;
        bool box;
    };
    for (const Case c : {Case{ID_BOX_FONT, 212, true}, Case{ID_LIST_FONT, 256, false}}) {
        SCOPED_TRACE(c.command);
        CPocopocoView &v = StartEditing();
        const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
        const LOGFONT chosen = ChosenFont(-24, 700, 1, "Serif");
        desktop.fontAnswers = {chosen};
        Command(c.command);

        CWnd &control = c.box ? static_cast<CWnd &>(v.DrillBox()) : static_cast<CWnd &>(v.DictList());
        CWnd &other = c.box ? static_cast<CWnd &>(v.DictList()) : static_cast<CWnd &>(v.DrillBox());
        EXPECT_EQ(control.GetFont(), chosen); // with the script's character set
        EXPECT_EQ(other.GetFont(), DefaultFont());
        const settings::FontRecord &stored =
            v.GetAppearance().StoredFont(c.box ? Painted::drillBox : Painted::list);
        EXPECT_EQ(stored.height, 24);
        EXPECT_EQ(stored.weight, 700);
        EXPECT_EQ(stored.italic, 1);
        EXPECT_EQ(stored.faceName, "Serif");
        std::string expected = before;
        expected.replace(c.offset, 36, std::string("\x18\x00\xBC\x02\x01SSerif", 11) + std::string(25, '\0'));
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
        EXPECT_FALSE(v.IsEditing());
        EXPECT_TRUE(desktop.boxes.empty());

        // The next dialog opens on the stored choice, without the character set.
        desktop.fontDialogInitial.clear();
        Command(c.command);
        LOGFONT reopened = ChosenFont(-24, 700, 1, "Serif");
        reopened.lfCharSet = DEFAULT_CHARSET;
        EXPECT_EQ(desktop.fontDialogInitial, std::vector<LOGFONT>{reopened});
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(AppearanceCommands, FontDialogOpensOnTheStoredOrTheDefaultFont) {
    settings::Create(dir.File("Pocopoco.dat"));
    const settings::FontRecord stored{20, 700, 1, SJ("ＭＳ 明朝")};
    settings::WriteField(dir.File("Pocopoco.dat"), settings::listFont, stored.Encode());
    Start();
    desktop.fontAnswers = {std::nullopt, std::nullopt};
    Command(ID_BOX_FONT);
    Command(ID_LIST_FONT);
    LOGFONT storedFont = DefaultFont();
    storedFont.lfHeight = -20;
    storedFont.lfWeight = 700;
    storedFont.lfItalic = 1;
    storedFont.lfFaceName = SJ("ＭＳ 明朝");
    EXPECT_EQ(desktop.fontDialogInitial, (std::vector<LOGFONT>{DefaultFont(), storedFont}));
}

TEST_F(AppearanceCommands, LongFaceNameIsStoredCutTo30Bytes) {
    const std::string face31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    ASSERT_EQ(face31.size(), 31u);
    CPocopocoView &v = Start();
    desktop.fontAnswers = {ChosenFont(-16, 400, 0, face31)};
    Command(ID_BOX_FONT);
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::drillBox).faceName, face31);
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(212, 36), std::string("\x10\x00\x90\x01\x00"
                                                                               "A",
                                                                               6) +
                                                                       face31.substr(0, 30));

    view.reset();
    CPocopocoView &next = Start();
    EXPECT_EQ(next.GetAppearance().StoredFont(Painted::drillBox).faceName, face31.substr(0, 30));
    EXPECT_EQ(next.DrillBox().GetFont().lfFaceName, face31.substr(0, 30));
}

TEST_F(AppearanceCommands, FontThatCannotBeMadeIsReportedYetStored) {
    CPocopocoView &v = StartEditing();
    desktop.fontsCanBeCreated = false;
    desktop.fontAnswers = {ChosenFont(-30, 400, 0, "Broken")};
    Command(ID_LIST_FONT);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Unable to create font");
    EXPECT_EQ(desktop.boxes[0].caption, "Error");
    EXPECT_EQ(desktop.boxes[0].buttons, MbButtons::ok);
    EXPECT_EQ(desktop.boxes[0].icon, MbIcon::none);
    EXPECT_EQ(v.DictList().GetFont(), DefaultFont()); // the list keeps its font
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::list).height, 30);
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::list).faceName, "Broken");
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(256, 12), std::string("\x1E\x00\x90\x01\x00"
                                                                               "BBroken",
                                                                               12));
    EXPECT_FALSE(v.IsEditing());
}

TEST_F(AppearanceCommands, DesktopColorsComeBackWhenTheViewIsDestroyed) {
    const SystemColors original = desktop.systemColors;
    Start();
    EXPECT_TRUE(desktop.systemColors == kProgramColors);
    desktop.colorAnswers = {RGB(10, 20, 30)};
    Command(ID_BOX_BACK_COLOR);
    Command(ID_RESET_COLORS);
    view.reset();
    EXPECT_TRUE(desktop.systemColors == original);
}
