/*
 * Checks the text files that come with the program by copying them into the test folder and
 * loading them as dictionaries. The manual and Sample.txt go through a common loader that also
 * tests their encoding and line ends; the UTF-8 sample has checks of its own. The tests then look
 * for the lines a learner is meant to find there: a small dictionary that really drills, one line
 * of each kind, and accented words.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "drill/Grammar.h"
#include "platform/LineStore.h"
#include "platform/Text.h"

namespace {
// Starts from the folder of this source, tests/core/dictionary, and goes three levels up to reach
// the resources.
const std::filesystem::path kResources = std::filesystem::path(__FILE__).parent_path() / "../../../resources";

// Adds a loader that every Shift-JIS resource has to pass before a test looks at its lines.
class Resources : public DictionaryOnList {
protected:
    // The file's lines as the program loads them; fails on any loader message.
    std::vector<std::string> Load(const char *name) {
        const std::string bytes = ReadBytes(kResources / name);
        EXPECT_FALSE(bytes.empty()) << name;
        // The last line must be ended too, or the comparison with CrLfLines below, which ends each
        // line, could not match.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        // Loads a copy, so that nothing done to the list can reach the shipped file.
        WriteBytes(dir.File(name), bytes);
        desktop.ClearBoxes();
        Run([&] { dictionary.LoadListFile(dir.File(name)); });
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_FALSE(dictionary.IsLoadIncomplete());
        // CR LF only: every line the list holds comes back with CR LF as the whole file.
        EXPECT_EQ(CrLfLines(list.Items()), bytes);
        for (const std::string &line : list.Items()) {
            // Every byte is a proper Shift-JIS character (no stand-in for a damaged byte).
            const auto utf8 = Cp932ToUtf8(line);
            EXPECT_EQ(Utf8ToCp932(utf8), line);
            EXPECT_EQ(utf8.find("\xEF\x9E"), std::string::npos) << line;
            EXPECT_EQ(utf8.find("\xEF\x9F"), std::string::npos) << line;
        }
        return list.Items();
    }
};

// Searching backwards from position 0 can match only at the very start, so this tests for a prefix
// without scanning the line.
bool Has(const std::vector<std::string> &lines, const std::string &prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.rfind(prefix, 0) == 0; });
}
} // namespace

TEST_F(Resources, ManualLoadsWhole) {
    const auto lines = Load("Readme.txt");
    EXPECT_GT(lines.size(), 100u);
}

// The first page's dictionary, copied as it stands (less the page's indent), is a word and an
// example with their Japanese parts, and the keys it names are the program's.
TEST_F(Resources, ManualBeginsWithATwoLineDictionaryThatDrills) {
    const auto lines = Load("Readme.txt");
    const auto page = std::find(lines.begin(), lines.end(), SJ("はじめに"));
    // At the top: before the first numbered part.
    const auto firstPart = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string &l) { return l.starts_with(SJ("１．")); });
    // If the page's heading is missing, `page` is the end of the list and this fails as well.
    EXPECT_LT(page, firstPart);
    const auto example =
        std::find_if(page, lines.end(), [](const std::string &l) { return l.starts_with("    "); });
    ASSERT_LT(example + 1, lines.end());
    LineStore dictionary;
    // Takes off exactly the page's four spaces. Blanks beyond them stay, as they are what makes
    // the second line an example and not a word.
    dictionary.push_back(example[0].substr(4));
    dictionary.push_back(example[1].substr(4));
    std::vector<std::pair<drill::LineRole, std::string>> seen;
    drill::WalkGrammar(dictionary, TextEncoding::shiftJis, [&](const drill::GrammarLine &g) {
        // A split strictly inside the text means that both the foreign and the Japanese part hold
        // something.
        EXPECT_GT(g.split, 0u);
        EXPECT_LT(g.split, g.text.size());
        seen.emplace_back(g.role, std::string(g.text.substr(g.split)));
    });
    EXPECT_EQ(seen, (std::vector<std::pair<drill::LineRole, std::string>>{
                        {drill::LineRole::word, SJ("りんご")},
                        {drill::LineRole::example, SJ("私はりんごを食べる。")},
                    }));
    // The page ends where the first numbered part begins.
    const auto end =
        std::find_if(page, lines.end(), [](const std::string &l) { return l.starts_with(SJ("１．")); });
    ASSERT_NE(end, lines.end());
    std::string text;
    for (auto l = page; l != end; ++l)
        text += *l + "\n";
    for (const char *key : {"Enter", "Backspace", "Ctrl+R", "Ctrl+M", "Esc", "Ctrl+Z"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(Resources, SampleHoldsEveryKindOfLine) {
    const auto lines = Load("Sample.txt");
    const auto header =
        std::find_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("~~~", 0) == 0; });
    const auto end =
        std::find_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("^^^", 0) == 0; });
    ASSERT_NE(header, lines.end());
    ASSERT_NE(end, lines.end());
    // At least one line must stand above the header, and below at least one after the end line, so
    // the sample shows text on both sides of the body.
    EXPECT_GT(header - lines.begin(), 0);
    EXPECT_GT(lines.end() - end, 1);
    // The last prefix is the full-width space in Shift-JIS, so an indent of that kind must occur
    // too.
    for (const char *prefix : {"/ ", "* ", "+ ", "*+ ", "  * ", "  ", "\x81\x40"})
        EXPECT_TRUE(Has(lines, prefix)) << prefix;
    EXPECT_NE(std::find(lines.begin(), lines.end(), ""), lines.end());
    // A foreign-only example followed by its indented Japanese-only translation.
    auto foreignOnly = [](const std::string &l) {
        // Indented, not blank throughout, and plain ASCII to the end. The cast matters where char
        // is signed: a Japanese byte would be negative there and pass as less than 0x80.
        return SkipBlanks(l) > 0 && SkipBlanks(l) < l.size() &&
               std::all_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Looks only at the first character after the indent, which must be a double-byte one.
    auto japaneseOnly = [](const std::string &l) {
        const std::size_t p = SkipBlanks(l);
        return p > 0 && p < l.size() && IsLeadByte(static_cast<unsigned char>(l[p]));
    };
    EXPECT_NE(std::adjacent_find(lines.begin(), lines.end(),
                                 [&](const std::string &a, const std::string &b) {
                                     return foreignOnly(a) && japaneseOnly(b);
                                 }),
              lines.end());
}

TEST_F(Resources, Utf8SampleHoldsFrenchAndGermanLines) {
    // Does not use Load, whose conversion checks hold only for Shift-JIS text.
    const std::string bytes = ReadBytes(kResources / "Utf8Sample.txt");
    ASSERT_TRUE(IsValidUtf8(bytes));
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    WriteBytes(dir.File("Utf8Sample.txt"), bytes);
    Run([&] { dictionary.LoadListFile(dir.File("Utf8Sample.txt")); });
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(dictionary.Encoding(), TextEncoding::utf8);
    // Without a mark at its start, the file must be recognised as UTF-8 from its text alone.
    EXPECT_FALSE(dictionary.HasByteOrderMark());
    const std::vector<std::string> &lines = list.Items();
    EXPECT_EQ(CrLfLines(lines), bytes);
    for (const char *line : {"café 喫茶店", "Straße 通り", "* Mädchen 少女", "+ fenêtre 窓",
                             "*+ Frühstück 朝食", "  Le garçon ouvre la fenêtre.", "  少年は窓を開ける。"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_TRUE(Has(lines, "~~~"));
    EXPECT_TRUE(Has(lines, "^^^"));
    // Like Sample.txt, it keeps as shipped: its changes are never saved.
    dictionary.SetPath(dir.File("Utf8Sample.txt"));
    dictionary.SetContent(ListContent::dictionary);
    list.Select(5);
    ASSERT_TRUE(dictionary.CommitLineEdit("café 茶房"));
    desktop.ClearBoxes();
    // An edit has just been taken over, so the same bytes on disk show that the save left the file
    // alone, and not that there was nothing to save.
    Run([&] { dictionary.SaveDictionary(); });
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(dir.File("Utf8Sample.txt")), bytes);
}
