/*
 * Pins down the settings file byte by byte: 1000 bytes in which each tested field has a fixed
 * offset and width. Create lays down the start values, WriteField patches one field in place, and
 * ReadAll loads the file into a buffer that the decoding functions read from. The tests compare
 * whole files where they can, so a write that strays outside its field shows up. Placements and
 * path fields are also taken through their encodings and back.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace settings;

TEST(Settings, CreateWritesTheStartValues) {
    TempDir dir;
    Create(dir.File("Pocopoco.dat"));
    const std::string bytes = ReadBytes(dir.File("Pocopoco.dat"));
    ASSERT_EQ(bytes.size(), 1000u);
    // Apart from one byte in the programVersion field at offset 100, a new file is all zeros. Zero
    // therefore has to work as "nothing chosen yet" for the other fields.
    std::string expected(1000, '\0');
    expected[100] = 0x7D;
    EXPECT_EQ(bytes, expected);
}

TEST(Settings, FieldsArePatchedInPlaceAtTheirOffsets) {
    TempDir dir;
    const std::string path = dir.File("Pocopoco.dat");
    Create(path);
    // The encodings are written one after another and mirrored in a copy of the file. The list
    // font's 31-byte face name and the 100-byte count path reach the limits of their fields. The
    // practice options need an explicit length, since they contain a zero byte that would
    // otherwise end the string.
    struct Case {
        Field field;
        std::string bytes;
    } cases[] = {
        {dictionaryPath, PathFieldBytes("/home/a/dict.txt")},
        {boxBackColor, ColorBytes(MakeRgb(1, 2, 3))},
        {boxTextColor, ColorBytes(MakeRgb(4, 5, 6))},
        {boxFont, FontRecord{20, 700, 1, "Face"}.Encode()},
        {listBackColor, ColorBytes(MakeRgb(7, 8, 9))},
        {listTextColor, ColorBytes(MakeRgb(10, 11, 12))},
        {listFont, FontRecord{12, 400, 0, std::string(31, 'F')}.Encode()},
        {placement, Placement{-10, 20, 5000, 6000}.Encode()},
        {countFilePath, PathFieldBytes(std::string(100, 'c'))},
        {practiceOptions, std::string("\x02\x01\x00\x01", 4)},
    };
    std::string expected = ReadBytes(path);
    for (const auto &c : cases) {
        EXPECT_EQ(c.bytes.size(), c.field.width) << c.field.offset; // every encoding fills its field
        WriteField(path, c.field, c.bytes);
        expected.replace(c.field.offset, c.bytes.size(), c.bytes);
    }
    EXPECT_EQ(ReadBytes(path), expected);

    const Buffer b = ReadAll(path);
    EXPECT_EQ(ReadPathField(b, dictionaryPath), "/home/a/dict.txt");
    EXPECT_EQ(ReadPathField(b, countFilePath),
              std::string(100, 'c')); // no NUL: the next field is not part of it
    EXPECT_EQ(ReadColor(b, boxBackColor), MakeRgb(1, 2, 3));
    // A colour is stored in the order of MakeRgb's arguments, followed by a zero byte.
    EXPECT_EQ(expected.substr(204, 4), std::string("\x01\x02\x03\x00", 4));
    const FontRecord box = FontRecord::Decode(b, boxFont);
    EXPECT_EQ(box.height, 20);
    EXPECT_EQ(box.weight, 700);
    EXPECT_EQ(box.italic, 1);
    EXPECT_EQ(box.faceName, "Face");
    // A font record is 2 bytes of height, 2 of weight, 1 of italic, 1 repeating the first byte of
    // the face name, then 30 for the name itself: 36 in all.
    EXPECT_EQ(expected[212 + 5], 'F');                                         // faceLead
    EXPECT_EQ(FontRecord::Decode(b, listFont).faceName, std::string(30, 'F')); // cut to 30
    // The four option bytes, one field each.
    EXPECT_EQ(b[itemKind.offset], 2);
    EXPECT_EQ(b[markedOnly.offset], 1);
    EXPECT_EQ(b[japaneseFirst.offset], 0);
    EXPECT_EQ(b[randomOrder.offset], 1);
}

TEST(Settings, LayoutOfTheFile) {
    // Files written by earlier versions are read with these places.
    struct Case {
        const char *name;
        Field field;
        std::size_t offset, width;
    } cases[] = {
        {"programVersion", programVersion, 100, 4},
        {"dictionaryPath", dictionaryPath, 104, 100},
        {"boxBackColor", boxBackColor, 204, 4},
        {"boxTextColor", boxTextColor, 208, 4},
        {"boxFont", boxFont, 212, 36},
        {"listBackColor", listBackColor, 248, 4},
        {"listTextColor", listTextColor, 252, 4},
        {"listFont", listFont, 256, 36},
        {"placement", placement, 292, 16},
        {"countFilePath", countFilePath, 308, 100},
        {"itemKind", itemKind, 408, 1},
        {"markedOnly", markedOnly, 409, 1},
        {"japaneseFirst", japaneseFirst, 410, 1},
        {"randomOrder", randomOrder, 411, 1},
        {"practiceOptions", practiceOptions, 408, 4},
        {"speakAutomatically", speakAutomatically, 960, 1},
        {"speechRate", speechRate, 962, 2},
        {"speechVoice", speechVoice, 964, 32},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.field.offset, c.offset) << c.name;
        EXPECT_EQ(c.field.width, c.width) << c.name;
    }
}

TEST(Settings, ShortFileReadsAsZeros) {
    TempDir dir;
    // The file ends at byte 109; from 110 to the buffer's last byte, 999, the buffer must hold
    // zeros and not leftovers.
    WriteBytes(dir.File("s.dat"), std::string(110, '\x01'));
    const Buffer b = ReadAll(dir.File("s.dat"));
    EXPECT_EQ(b[109], 1);
    EXPECT_EQ(b[110], 0);
    EXPECT_EQ(b[999], 0);
}

TEST(Settings, PlacementValidityAndRoundTrip) {
    // The cases sit just past the limits: 9001 is too far right or down, and 1999 too narrow or
    // too low. A negative left is allowed. Width and height may not both be 10000, though 10000 by
    // 9999 passes.
    struct Case {
        Placement p;
        bool valid;
    } cases[] = {
        {{-100, 0, 5000, 5000}, true}, {{9001, 0, 5000, 5000}, false}, {{0, 9001, 5000, 5000}, false},
        {{0, 0, 1999, 5000}, false},   {{0, 0, 5000, 1999}, false},    {{0, 0, 10000, 10000}, false},
        {{0, 0, 10000, 9999}, true},   {{0, 0, 0, 0}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.p.IsValid(), c.valid)
            << c.p.left << "," << c.p.top << "," << c.p.width << "," << c.p.height;

    const Size screen{1366, 738};
    // Rect holds edges, so the size is added to the corner: 801 wide and 555 high. The way through
    // Placement and back may shift each value by one pixel.
    const Rect window{123, 45, 123 + 801, 45 + 555};
    const Rect back = Placement::FromWindow(window, screen).ToWindow(screen);
    EXPECT_LE(std::abs(back.left - window.left), 1);
    EXPECT_LE(std::abs(back.top - window.top), 1);
    EXPECT_LE(std::abs(back.Width() - window.Width()), 1);
    EXPECT_LE(std::abs(back.Height() - window.Height()), 1);
}

TEST(Settings, ProbeNeedsAFileWithAValidPlacement) {
    TempDir dir;
    EXPECT_FALSE(ProbePlacement(dir.File("Pocopoco.dat")).has_value());
    Create(dir.File("Pocopoco.dat"));
    EXPECT_FALSE(ProbePlacement(dir.File("Pocopoco.dat")).has_value()); // zeros are invalid
    WriteField(dir.File("Pocopoco.dat"), placement, Placement{100, 200, 5000, 6000}.Encode());
    const auto p = ProbePlacement(dir.File("Pocopoco.dat"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->width, 5000);
}

TEST(Settings, PathFieldsKeepAnyFileName) {
    const std::string marker = "\xEF\xBB\xBF";
    // A name is stored in the converted form when that can hold it, and otherwise as its own bytes
    // behind a marker. A name that itself starts with the marker gets a second one, or reading
    // would strip part of the name. That last case is 97 bytes long and fills the field: 3 + 97 =
    // 100.
    const struct {
        std::string path;   // the file system's name
        std::string stored; // the field's bytes before the zeros
    } cases[] = {
        {"/home/a/dict.txt", "/home/a/dict.txt"},
        {"/home/学習/辞書.txt", "/home/" + SJ("学習/辞書.txt")},
        {"/home/j\u00fcrgen/caf\u00e9.txt", marker + "/home/j\u00fcrgen/caf\u00e9.txt"},
        {"/home/\U00020BB7/\U0001F600.txt", marker + "/home/\U00020BB7/\U0001F600.txt"},
        {"/home/\xE9t\xE9.txt", marker + "/home/\xE9t\xE9.txt"}, // bytes that are not UTF-8
        {marker + std::string(97 - 3, 'p'), marker + marker + std::string(94, 'p')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StoredPathForm(c.path), c.stored);
        Buffer b{};
        const std::string field = PathFieldBytes(c.path);
        ASSERT_EQ(field.size(), kPathFieldSize);
        EXPECT_EQ(field, c.stored + std::string(kPathFieldSize - c.stored.size(), '\0'));
        std::copy(field.begin(), field.end(), b.begin() + countFilePath.offset);
        EXPECT_EQ(ReadPathField(b, countFilePath), c.path);
    }
    // A name filling the field with its marker reads back whole.
    Buffer b{};
    // One slash, 94 letters and a two-byte letter make 97 bytes, and the marker brings it to 100.
    // No zero byte follows, and the final letter must not be cut in half.
    const std::string full = "/" + std::string(94, 'x') + "\u00e9";
    const std::string field = PathFieldBytes(full);
    ASSERT_EQ(StoredPathForm(full).size(), kPathFieldSize);
    std::copy(field.begin(), field.end(), b.begin() + dictionaryPath.offset);
    EXPECT_EQ(ReadPathField(b, dictionaryPath), full);
}
