/*
 * Runs the colour, font and reset commands through the whole view, with the dialogs answered by a
 * scripted desktop. A typical test starts the view, queues an answer, runs a command and then
 * compares four places: the Appearance object, the two controls, the bytes of the settings file
 * and the desktop's system colours. An open line edit serves as a probe, since a completed command
 * ends it while a cancelled or failed one leaves it open. Several tests destroy the view and start
 * another on the same settings file to see what lasts beyond a run.
 */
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
    DrillView &StartEditing() {
        PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
        Start();
        OpenLineEdit(0);
        return *view;
    }
};

// The system colours the desktop shows while the view runs. The window colour here is grey,
// whereas the controls are expected in the white that the desktop had before the start, so the two
// cannot be confused in the checks.
constexpr SystemColors kProgramColors{MakeRgb(0, 120, 215), MakeRgb(255, 255, 255), MakeRgb(240, 240, 240),
                                      MakeRgb(0, 0, 0)};

// Argument-dependent lookup from GoogleTest's templates does not reach into the unnamed namespace,
// so the tests write EXPECT_TRUE(a == b) where EXPECT_EQ would not find this operator.
bool operator==(const SystemColors &a, const SystemColors &b) {
    return a.highlight == b.highlight && a.highlightText == b.highlightText && a.window == b.window &&
           a.windowText == b.windowText;
}

// One colour command with the place of its four bytes in the settings file. box selects the drill
// box or the list, and back the background or the text colour. The offset is a plain number, so a
// moved field fails here too.
struct ColorCase {
    const char *name;
    Command command;
    std::size_t offset;
    bool box;
    bool back;
};

const ColorCase kColorCases[] = {
    {"BoxText", Command::boxTextColor, 208, true, false},
    {"BoxBack", Command::boxBackColor, 204, true, true},
    {"ListText", Command::listTextColor, 252, false, false},
    {"ListBack", Command::listBackColor, 248, false, true},
};

// Heights are negative here, as the dialog gives them, while the settings record keeps them
// positive: -24 is stored as 24.
FontSpec ChosenFont(int height, int weight, std::uint8_t italic, const std::string &face) {
    FontSpec f;
    f.height = height;
    f.weight = weight;
    f.italic = italic;
    f.charSet = 128; // the script picked in the dialog
    f.faceName = face;
    return f;
}

// What a control uses while its stored record has height 0, as in a new settings file.
FontSpec DefaultFont() {
    FontSpec f;
    f.height = -18;
    f.weight = 400;
    f.charSet = kDefaultCharSet;
    f.faceName = SJ("ＭＳ ゴシック");
    return f;
}

} // namespace

TEST_F(AppearanceCommands, ColorCommandsApplyStoreAndEndTheLineEdit) {
    for (const ColorCase &c : kColorCases) {
        SCOPED_TRACE(c.name);
        DrillView &v = StartEditing();
        const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
        // A completed command sets the program's system colours again, so this change must be gone
        // afterwards.
        desktop.systemColors.window = MakeRgb(1, 2, 3); // another program changed it meanwhile
        // The list is emptied so that the check below sees the opening colour of this one dialog.
        desktop.colorDialogInitial.clear();
        desktop.colorAnswers = {MakeRgb(0x12, 0x34, 0x56)};
        RunCommand(c.command);

        const Painted which = c.box ? Painted::drillBox : Painted::list;
        const Appearance &look = v.GetAppearance();
        EXPECT_EQ(c.back ? look.BackColor(which) : look.TextColor(which), MakeRgb(0x12, 0x34, 0x56));
        const FormControl &control =
            c.box ? static_cast<FormControl &>(v.DrillBox()) : static_cast<FormControl &>(v.List());
        EXPECT_EQ(c.back ? control.GetBackColor() : control.GetTextColor(), MakeRgb(0x12, 0x34, 0x56));
        // The other control keeps the window colours.
        const FormControl &other =
            c.box ? static_cast<FormControl &>(v.List()) : static_cast<FormControl &>(v.DrillBox());
        EXPECT_EQ(other.GetBackColor(), MakeRgb(255, 255, 255));
        EXPECT_EQ(other.GetTextColor(), MakeRgb(0, 0, 0));

        std::string expected = before;
        // The explicit length of 4 keeps the closing zero byte, which is part of the stored
        // colour.
        expected.replace(c.offset, 4, std::string("\x12\x34\x56\0", 4));
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
        EXPECT_TRUE(desktop.systemColors == kProgramColors);
        EXPECT_FALSE(v.IsEditing());
        EXPECT_EQ(desktop.colorDialogInitial, std::vector<Rgb>{0});
        EXPECT_TRUE(desktop.boxes.empty());
        // The next pass needs a fresh view and a fresh settings file. With the old file the box
        // colours of the first passes would come back at the start, and the list passes, which
        // expect the box in plain window colours, would fail.
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(AppearanceCommands, ColorDialogAlwaysOpensOnBlack) {
    Start();
    // After a colour has been chosen, the second dialog still opens on 0 and not on that choice.
    // The cancelled third one is recorded as well.
    desktop.colorAnswers = {MakeRgb(200, 10, 10), MakeRgb(10, 200, 10)};
    RunCommand(Command::boxBackColor);
    RunCommand(Command::boxBackColor);
    RunCommand(Command::listTextColor); // no answer left: Cancel
    EXPECT_EQ(desktop.colorDialogInitial, (std::vector<Rgb>{0, 0, 0}));
}

TEST_F(AppearanceCommands, CancelInAnyDialogChangesNothing) {
    for (Command command : {Command::boxTextColor, Command::boxBackColor, Command::listTextColor,
                            Command::listBackColor, Command::boxFont, Command::listFont}) {
        SCOPED_TRACE(command);
        DrillView &v = StartEditing();
        // Four different values that the program never sets. If a cancelled command applied the
        // program's colours, as a completed one does, they would be overwritten.
        const SystemColors sentinel{MakeRgb(1, 1, 1), MakeRgb(2, 2, 2), MakeRgb(3, 3, 3), MakeRgb(4, 4, 4)};
        desktop.systemColors = sentinel;
        const std::string settingsBefore = ReadBytes(dir.File("Pocopoco.dat"));
        const FontSpec boxFont = v.DrillBox().GetFont();
        const FontSpec listFont = v.List().GetFont();
        // A command uses up just one of these two answers. Assigning both lists anew on each pass
        // drops the one left over from the pass before.
        desktop.colorAnswers = {std::nullopt};
        desktop.fontAnswers = {std::nullopt};
        RunCommand(command);

        EXPECT_TRUE(v.IsEditing());
        EXPECT_TRUE(desktop.systemColors == sentinel);
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), settingsBefore);
        const Appearance &look = v.GetAppearance();
        for (Rgb c : {look.BackColor(Painted::drillBox), look.BackColor(Painted::list),
                      v.DrillBox().GetBackColor(), v.List().GetBackColor()})
            EXPECT_EQ(c, MakeRgb(255, 255, 255));
        for (Rgb c : {look.TextColor(Painted::drillBox), look.TextColor(Painted::list),
                      v.DrillBox().GetTextColor(), v.List().GetTextColor()})
            EXPECT_EQ(c, MakeRgb(0, 0, 0));
        EXPECT_EQ(v.DrillBox().GetFont(), boxFont);
        EXPECT_EQ(v.List().GetFont(), listFont);
        for (const Painted which : {Painted::drillBox, Painted::list}) {
            // Height 0 with an empty name is the state of "no font chosen".
            EXPECT_EQ(look.StoredFont(which).height, 0);
            EXPECT_TRUE(look.StoredFont(which).faceName.empty());
        }
        EXPECT_TRUE(desktop.boxes.empty());
        view.reset();
        // The next pass expects white and black controls, and a view takes those from the
        // desktop's window colours at its start.
        desktop.systemColors = {MakeRgb(0, 120, 215), MakeRgb(255, 255, 255), MakeRgb(255, 255, 255),
                                MakeRgb(0, 0, 0)};
    }
}

TEST_F(AppearanceCommands, ResetStoresZerosAndTheNextStartUsesTheWindowColors) {
    PrepareDictionary(CrLfLines({"apple " + SJ("りんご")}));
    DrillView &v = Start();
    desktop.colorAnswers = {MakeRgb(9, 9, 9), MakeRgb(8, 8, 8), MakeRgb(7, 7, 7), MakeRgb(6, 6, 6)};
    for (Command command :
         {Command::boxTextColor, Command::boxBackColor, Command::listTextColor, Command::listBackColor})
        RunCommand(command);
    const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
    // The answers were given in command order, text before background, but the background comes
    // first in the file: the second answer, 8, lies at 204 and the first, 9, at 208.
    ASSERT_EQ(before.substr(204, 8), std::string("\x08\x08\x08\0\x09\x09\x09\0", 8));
    OpenLineEdit(0);
    // Reset must bring back the window colours found at the start, white and black, and not pick
    // up this later change.
    desktop.systemColors.window = MakeRgb(1, 2, 3);
    RunCommand(Command::resetColors);

    std::string expected = before;
    // Two separate stretches of eight bytes are cleared, 204 to 211 and 248 to 255. The box font
    // lies between them, at 212 to 247, and must stay as it is.
    expected.replace(204, 8, std::string(8, '\0'));
    expected.replace(248, 8, std::string(8, '\0'));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
    EXPECT_FALSE(v.IsEditing());
    EXPECT_TRUE(desktop.systemColors == kProgramColors);
    for (const FormControl *c :
         {static_cast<FormControl *>(&v.DrillBox()), static_cast<FormControl *>(&v.List())}) {
        EXPECT_EQ(c->GetBackColor(), MakeRgb(255, 255, 255));
        EXPECT_EQ(c->GetTextColor(), MakeRgb(0, 0, 0));
    }
    EXPECT_EQ(v.GetAppearance().BackColor(Painted::drillBox), MakeRgb(255, 255, 255));
    EXPECT_EQ(v.GetAppearance().BackColor(Painted::list), MakeRgb(255, 255, 255));

    view.reset();
    // Zeros in the file stand for "use the window colours", not for black. New desktop colours
    // before the second start make this visible, since both controls must follow them.
    desktop.systemColors = {MakeRgb(0, 120, 215), MakeRgb(255, 255, 255), MakeRgb(250, 250, 200),
                            MakeRgb(0, 0, 90)};
    DrillView &next = Start();
    EXPECT_EQ(next.DrillBox().GetBackColor(), MakeRgb(250, 250, 200));
    EXPECT_EQ(next.DrillBox().GetTextColor(), MakeRgb(0, 0, 90));
    EXPECT_EQ(next.List().GetBackColor(), MakeRgb(250, 250, 200));
    EXPECT_EQ(next.List().GetTextColor(), MakeRgb(0, 0, 90));
}

TEST_F(AppearanceCommands, TextColorEqualToBackgroundIsKeptForTheRun) {
    DrillView &v = Start();
    // Black is a valid choice and makes background and text equal, which the command accepts
    // without changing either. Its stored form is four zero bytes, the same as no choice, so the
    // colour holds for this run.
    desktop.colorAnswers = {MakeRgb(0, 0, 0)}; // the box's text colour
    RunCommand(Command::boxBackColor);
    EXPECT_EQ(v.DrillBox().GetBackColor(), MakeRgb(0, 0, 0));
    EXPECT_EQ(v.DrillBox().GetTextColor(), MakeRgb(0, 0, 0));
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(204, 4), std::string(4, '\0'));
}

TEST_F(AppearanceCommands, ColorWithoutSettingsFileIsReportedAndKeptForTheRun) {
    DrillView &v = StartEditing();
    // The file is removed after the start, so the command's write fails. The list has its new
    // colour all the same, which shows that the colour is applied first, then stored, and that the
    // edit is ended last. The failed write must not create a new file.
    std::filesystem::remove(dir.File("Pocopoco.dat"));
    desktop.colorAnswers = {MakeRgb(50, 60, 70)};
    RunCommand(Command::listBackColor);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::stop);
    EXPECT_EQ(v.List().GetBackColor(), MakeRgb(50, 60, 70));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Pocopoco.dat")));
    EXPECT_TRUE(v.IsEditing()); // the command stopped at the failed write
}

TEST_F(AppearanceCommands, FontCommandsApplyAndStoreTheChoice) {
    struct Case {
        Command command;
        std::size_t offset;
        bool box;
    };
    for (const Case c : {Case{Command::boxFont, 212, true}, Case{Command::listFont, 256, false}}) {
        SCOPED_TRACE(c.command);
        DrillView &v = StartEditing();
        const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
        const FontSpec chosen = ChosenFont(-24, 700, 1, "Serif");
        desktop.fontAnswers = {chosen};
        RunCommand(c.command);

        FormControl &control =
            c.box ? static_cast<FormControl &>(v.DrillBox()) : static_cast<FormControl &>(v.List());
        FormControl &other =
            c.box ? static_cast<FormControl &>(v.List()) : static_cast<FormControl &>(v.DrillBox());
        EXPECT_EQ(control.GetFont(), chosen); // with the script's character set
        EXPECT_EQ(other.GetFont(), DefaultFont());
        const settings::FontRecord &stored =
            v.GetAppearance().StoredFont(c.box ? Painted::drillBox : Painted::list);
        EXPECT_EQ(stored.height, 24);
        EXPECT_EQ(stored.weight, 700);
        EXPECT_EQ(stored.italic, 1);
        EXPECT_EQ(stored.faceName, "Serif");
        std::string expected = before;
        // Height 24 is 0x18 and weight 700 is 0x02BC, both with the low byte first. Italic
        // follows, then the lead byte S and the name Serif. That makes 11 bytes, and 25 zeros fill
        // the record up to 36.
        expected.replace(c.offset, 36, std::string("\x18\x00\xBC\x02\x01SSerif", 11) + std::string(25, '\0'));
        EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")), expected);
        EXPECT_FALSE(v.IsEditing());
        EXPECT_TRUE(desktop.boxes.empty());

        // The next dialog opens on the stored choice, without the character set.
        desktop.fontDialogInitial.clear();
        // The single answer is used up, so this dialog is cancelled; it runs just to record the
        // font it opens on.
        RunCommand(c.command);
        FontSpec reopened = ChosenFont(-24, 700, 1, "Serif");
        reopened.charSet = kDefaultCharSet;
        EXPECT_EQ(desktop.fontDialogInitial, std::vector<FontSpec>{reopened});
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(AppearanceCommands, FontDialogOpensOnTheStoredOrTheDefaultFont) {
    settings::Create(dir.File("Pocopoco.dat"));
    // This record belongs to the list, so the box must still open on the default. The stored
    // height 20 comes back as -20.
    const settings::FontRecord stored{20, 700, 1, SJ("ＭＳ 明朝")};
    settings::WriteField(dir.File("Pocopoco.dat"), settings::listFont, stored.Encode());
    Start();
    desktop.fontAnswers = {std::nullopt, std::nullopt};
    RunCommand(Command::boxFont);
    RunCommand(Command::listFont);
    FontSpec storedFont = DefaultFont();
    storedFont.height = -20;
    storedFont.weight = 700;
    storedFont.italic = 1;
    storedFont.faceName = SJ("ＭＳ 明朝");
    EXPECT_EQ(desktop.fontDialogInitial, (std::vector<FontSpec>{DefaultFont(), storedFont}));
}

TEST_F(AppearanceCommands, LongFaceNameIsStoredCutTo30Bytes) {
    // The running view keeps all 31 bytes, but the record has room for 30. The final e is
    // therefore lost at the next start, both in the stored font and in the one the control uses.
    const std::string face31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    ASSERT_EQ(face31.size(), 31u);
    DrillView &v = Start();
    desktop.fontAnswers = {ChosenFont(-16, 400, 0, face31)};
    RunCommand(Command::boxFont);
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::drillBox).faceName, face31);
    // The literal is split before the A because a hex escape takes in every hex digit that follows
    // it: \x00A would be a single escape. The six bytes of the head and 30 of the name make 36.
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(212, 36), std::string("\x10\x00\x90\x01\x00"
                                                                               "A",
                                                                               6) +
                                                                       face31.substr(0, 30));

    view.reset();
    DrillView &next = Start();
    EXPECT_EQ(next.GetAppearance().StoredFont(Painted::drillBox).faceName, face31.substr(0, 30));
    EXPECT_EQ(next.DrillBox().GetFont().faceName, face31.substr(0, 30));
}

TEST_F(AppearanceCommands, FontThatCannotBeMadeIsReportedYetStored) {
    DrillView &v = StartEditing();
    // Switched off after the start, so the list already has a font to fall back on.
    desktop.fontsCanBeCreated = false;
    desktop.fontAnswers = {ChosenFont(-30, 400, 0, "Broken")};
    RunCommand(Command::listFont);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Unable to create font");
    EXPECT_EQ(desktop.boxes[0].caption, "Error");
    EXPECT_EQ(desktop.boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::none);
    EXPECT_EQ(v.List().GetFont(), DefaultFont()); // the list keeps its font
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::list).height, 30);
    EXPECT_EQ(v.GetAppearance().StoredFont(Painted::list).faceName, "Broken");
    EXPECT_EQ(ReadBytes(dir.File("Pocopoco.dat")).substr(256, 12), std::string("\x1E\x00\x90\x01\x00"
                                                                               "BBroken",
                                                                               12));
    // Unlike a failed write to the settings file, a font that cannot be made does not stop the
    // command: the choice is stored and the edit ends.
    EXPECT_FALSE(v.IsEditing());
}

TEST_F(AppearanceCommands, DesktopColorsComeBackWhenTheViewIsDestroyed) {
    // Taken before the start, because the view replaces these colours. Two commands that set the
    // program's colours again run in between, and they must not make the view forget what it has
    // to restore.
    const SystemColors original = desktop.systemColors;
    Start();
    EXPECT_TRUE(desktop.systemColors == kProgramColors);
    desktop.colorAnswers = {MakeRgb(10, 20, 30)};
    RunCommand(Command::boxBackColor);
    RunCommand(Command::resetColors);
    view.reset();
    EXPECT_TRUE(desktop.systemColors == original);
}
