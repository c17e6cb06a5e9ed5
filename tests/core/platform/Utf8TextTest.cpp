#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {
constexpr TextEncoding kSjis = TextEncoding::shiftJis;
constexpr TextEncoding kUtf8 = TextEncoding::utf8;
} // namespace

TEST(EncodingDetection, MarkOrValidUtf8WithAHighByteMakesUtf8) {
    struct Case {
        std::string bytes;
        TextEncoding expected;
    } cases[] = {
        {"", kSjis},
        {"plain ASCII\r\n", kSjis},              // the same in both
        {"\xEF\xBB\xBF", kUtf8},                 // the mark alone
        {"\xEF\xBB\xBFplain\r\n", kUtf8},        // the mark before ASCII
        {"\xEF\xBB\xBF\x83\x5C\xFF", kUtf8},     // the mark decides even before bytes that are no UTF-8
        {"caf\xC3\xA9 \xE5\x96\xAB\r\n", kUtf8}, // café 喫
        {"\xE3\x81\x82", kUtf8},                 // valid in both ("あ" in UTF-8): UTF-8
        {"\x88\x9F\x82\xA0", kSjis},             // Shift-JIS "亜あ"
        {"caf\xC3\xA9 \x83\x5C", kSjis},         // one byte that is no UTF-8 anywhere
        {"\xC3", kSjis},                         // a sequence cut off by the end
        {"\xC0\xAF", kSjis},                     // overlong
        {"\xED\xA0\x80", kSjis},                 // surrogate
        {"\xF4\x90\x80\x80", kSjis},             // above U+10FFFF
        {"\xEF\xBB", kSjis},                     // the start of a mark only
        {"\xF0\x9F\x98\x80", kUtf8},             // a four-byte character
        // Long ASCII runs, read eight bytes at a time, and what follows them.
        {std::string(8, 'a') + "\x88\x9F", kSjis},
        {std::string(21, 'a') + "caf\xC3\xA9" + std::string(17, 'b'), kUtf8},
        {std::string(30, 'a') + "\xC3\xA9" + std::string(9, 'b') + "\xFF", kSjis},
        {std::string(3, 'a') + "\xFF" + std::string(13, 'b') + "\xC3\xA9", kSjis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(DetectEncoding(c.bytes), c.expected);
        // Fed a byte at a time, as a file read in blocks that cut every sequence.
        EncodingDetector detector;
        for (char b : c.bytes)
            detector.Feed(std::string_view(&b, 1));
        EXPECT_EQ(detector.Result(), c.expected);
    }
}

TEST(Utf8Text, WideCharactersAreEastAsianWidthWAndF) {
    struct Case {
        const char *utf8;
        bool wide;
    } cases[] = {
        {"a", false}, {"é", false},    {"ß", false}, {"ｱ", false}, {"Ω", false},
        {"Я", false}, {"€", false},    {"喫", true}, {"あ", true}, {"ア", true},
        {"Ａ", true}, {"　", true},    {"。", true}, {"한", true}, {"\xF0\xA0\x80\x8B", true}, // U+2000B
        {"😀", true},  {"\xC3", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(IsWideAt(c.utf8, 0, kUtf8), c.wide);
        EXPECT_EQ(TextWidth(c.utf8, kUtf8), c.wide ? 2u : 1u);
        bool wide = !c.wide;
        EXPECT_EQ(CharLengthAt(c.utf8, 0, kUtf8, wide), CharLengthAt(c.utf8, 0, kUtf8));
        EXPECT_EQ(wide, c.wide);
    }
}

TEST(Utf8Text, WidthCutsAndBlanks) {
    EXPECT_EQ(TextWidth("café 喫茶店", kUtf8), 11u);
    EXPECT_EQ(TextWidth(SJ("喫茶店 a"), kSjis), 8u); // Shift-JIS: its bytes
    EXPECT_EQ(CutAtWidth("aé喫b", 3, kUtf8), "aé");
    EXPECT_EQ(CutAtWidth("aé喫b", 4, kUtf8), "aé喫");
    EXPECT_EQ(CutAtWidth("aé喫b", 100, kUtf8), "aé喫b");
    EXPECT_EQ(CutAtWidth(SJ("a喫b"), 2, kSjis), "a");
    EXPECT_EQ(BlankLengthAt("　x", 0, kUtf8), 3u);
    EXPECT_EQ(BlankLengthAt(" x", 0, kUtf8), 1u);
    EXPECT_EQ(BlankLengthAt("\xC2\xA0x", 0, kUtf8), 0u); // a no-break space is no blank
    EXPECT_EQ(SkipBlanks(" 　 　x", 0, kUtf8), 8u);
    EXPECT_EQ(CharLengthAt("é", 0, kUtf8), 2u);
    EXPECT_EQ(CharLengthAt("\xE5\x96", 0, kUtf8), 1u); // a cut sequence: byte by byte
}

TEST(Utf8Text, UpperCaseFoldingOfEveryAlphabetTheSearchFolds) {
    EXPECT_EQ(ToUpper("café àéîõü ÿ", kUtf8), "CAFÉ ÀÉÎÕÜ Ÿ");
    EXPECT_EQ(ToUpper("straße œ ł ž č ő", kUtf8), "STRAßE Œ Ł Ž Č Ő");
    EXPECT_EQ(ToUpper("ａｂｚ αβως жяёђ", kUtf8), "ＡＢＺ ΑΒΩΣ ЖЯЁЂ");
    EXPECT_EQ(ToUpper("÷ 喫茶店 ｱ", kUtf8), "÷ 喫茶店 ｱ"); // no letters: unchanged
    EXPECT_EQ(ToUpper(SJ("aｚ"), kSjis), ToUpperSjis(SJ("aｚ")));
}

TEST(Utf8Text, SearchMatchesWholeCharactersOnly) {
    // "é" is C3 A9 and "©" is C2 A9: the tail byte alone never matches.
    EXPECT_EQ(FindOnCharBoundary("x©é", "\xA9", kUtf8), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary("x©é", "é", kUtf8), 3u);
    EXPECT_EQ(FindOnCharBoundary("喫茶", "\xE8\x8C", kUtf8), std::string::npos); // the head of 茶
    EXPECT_EQ(FindOnCharBoundary("喫茶", "茶", kUtf8), 3u);
    EXPECT_EQ(FindOnCharBoundary("ab", "", kUtf8), 0u);
}

TEST(Utf8Text, ConversionToAndFromUtf8) {
    EXPECT_EQ(ToUtf8("café", kUtf8), "café");
    EXPECT_EQ(ToUtf8(SJ("喫茶店"), kSjis), "喫茶店");
    // A byte that is no character survives the round trip through its stand-in.
    const std::string damaged = "a\xFF"
                                "b";
    EXPECT_EQ(ToUtf8(damaged, kUtf8), "a\xEF\xA1\xBF"
                                      "b"); // U+F780 + 0xFF
    EXPECT_EQ(FromUtf8(ToUtf8(damaged, kUtf8), kUtf8), damaged);
    EXPECT_EQ(FromUtf8("😀é", kUtf8), "😀é");
    EXPECT_EQ(FromUtf8("😀é", kSjis), std::nullopt);
    EXPECT_EQ(FromUtf8("喫", kSjis), SJ("喫"));
    EXPECT_EQ(FromSjis(SJ("合計"), kUtf8), "合計");
    EXPECT_EQ(FromSjis(SJ("合計"), kSjis), SJ("合計"));
    EXPECT_EQ(ToSjisForMessage("café 茶", kUtf8), SJ("caf? 茶"));
}
