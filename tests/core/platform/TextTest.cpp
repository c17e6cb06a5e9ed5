#include "platform/Text.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

TEST(Text, Cp932TableIsTheMicrosoftOne) {
    // 0x8160 is the wave dash of code page 932 (U+FF5E), 0x817C the full-width minus (U+FF0D).
    EXPECT_EQ(Cp932ToUtf8("\x81\x60"), "\xEF\xBD\x9E");
    EXPECT_EQ(Cp932ToUtf8("\x81\x7C"), "\xEF\xBC\x8D");
    EXPECT_EQ(Cp932ToUtf8("\x81\x61"), "\xE2\x88\xA5");
    EXPECT_EQ(*Utf8ToCp932("\xEF\xBD\x9E"), "\x81\x60");
}

TEST(Text, BytesWithoutAMappingSurviveARoundTrip) {
    const std::string damaged[] = {std::string("\x80\xA0\xFD\xFE\xFF", 5), "abc\x81", "\x81\x20x",
                                   "\xB1\xB2\xB3"};
    for (const auto &bytes : damaged) {
        const auto back = Utf8ToCp932(Cp932ToUtf8(bytes));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, bytes);
    }
}

TEST(Text, CharactersWithoutACp932FormAreRefused) {
    EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80").has_value()); // an emoji
    EXPECT_FALSE(Utf8ToCp932("\xC3").has_value());             // broken UTF-8
}

TEST(Text, UpperCaseFoldingKeepsTrailBytes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abcXYZ", "ABCXYZ"},     {SJ("ａｂｚ"), SJ("ＡＢＺ")}, {SJ("αω"), SJ("ΑΩ")},
        {SJ("аня"), SJ("АНЯ")},   {SJ("表"), SJ("表")}, // 0x95 0x5C: the trail byte is not a letter to fold
        {SJ("ｱｲ"), SJ("ｱｲ")},                           // half-width kana have no case
        {"\x83\x61", "\x83\x61"},                       // trail byte 'a' stays
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToUpperSjis(c.in), c.out) << c.in;
}

TEST(Text, SearchStartsOnlyOnCharacterBoundaries) {
    const std::string line = SJ("表") + "\\";
    EXPECT_EQ(FindOnCharBoundary(SJ("表"), "\\"), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary(line, "\\"), 2u);
    EXPECT_EQ(FindOnCharBoundary("abc", ""), 0u);
    EXPECT_EQ(FindOnCharBoundary("", ""), std::string::npos);
    EXPECT_EQ(FindOnCharBoundary("abc", "bc"), 1u);
    EXPECT_EQ(FindOnCharBoundary("abc", "bcd"), std::string::npos);
}

TEST(Text, BlanksAndCuts) {
    const std::string s = SJ("　 　x");
    EXPECT_EQ(SkipBlanks(s), 5u);
    EXPECT_EQ(CutAtCharBoundary(SJ("あいう"), 5), SJ("あい"));
    EXPECT_EQ(CutAtCharBoundary("abc", 5), "abc");
}

TEST(Text, FormatWithShiftJisPattern) {
    EXPECT_EQ(Format(Sjis(u8"  %d行目").c_str(), 12), "  12" + SJ("行目"));
}

TEST(Text, UnmappedPairStaysOneCharacterAndConvertsBackToItsBytes) {
    // Pairs the table does not map, followed by bytes that would form a character with their
    // trail byte: the Unicode form is that of each character as the walkers split the text, and
    // it converts back to the same bytes.
    for (const std::string &bytes :
         {std::string("\xEE\xEE\xA5"), std::string("\x85\x81\x40"), std::string("a\xEE\xEE\x88\x9Fz"),
          std::string("\x81\x0A\x82\xA0"), std::string("\xFC\xFC\x81\x40"), std::string("\x81")}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        std::string perCharacter;
        for (std::size_t i = 0; i < bytes.size(); i += CharLengthAt(bytes, i))
            perCharacter += Cp932ToUtf8(bytes.substr(i, CharLengthAt(bytes, i)));
        const std::string unicode = Cp932ToUtf8(bytes);
        EXPECT_EQ(unicode, perCharacter);
        EXPECT_EQ(Utf8ToCp932(unicode), bytes);
    }
    EXPECT_EQ(Cp932ToUtf8("\xEE\xEE\xA5"), "\xEF\xA1\xAE\xEF\xA1\xAE\xEF\xBD\xA5"); // U+F86E U+F86E U+FF65
    EXPECT_EQ(Cp932ToUtf8("\x81\x0A"), "\xEF\xA0\x81\n");                           // U+F801 LF
}
