#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "platform/LineStore.h"

// Every change keeps the other lines byte for byte, in the order a vector of strings would.
TEST(LineStore, ChangesKeepEveryOtherLineAsAVectorWould) {
    LineStore store;
    std::vector<std::string> expected;
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(store.size(), expected.size());
        EXPECT_TRUE(store == expected);
        EXPECT_EQ(store.ToVector(), expected);
    };
    for (const std::string_view line : {std::string_view("apple"), std::string_view(),
                                        std::string_view("\0x\xff", 3), std::string_view("dog")}) {
        store.push_back(line);
        expected.emplace_back(line);
    }
    store.push_back(std::string_view("a\0b", 3)); // a zero byte is part of the line
    expected.emplace_back("a\0b", 3);
    check("appended");
    store.insert(0, "first");
    expected.insert(expected.begin(), "first");
    store.insert(3, "middle");
    expected.insert(expected.begin() + 3, "middle");
    check("inserted");
    store.erase(1);
    expected.erase(expected.begin() + 1);
    store.replace(2, "a longer line than before");
    expected[2] = "a longer line than before";
    store.replace(0, "");
    expected[0] = "";
    check("erased and replaced");
    store.clear();
    expected.clear();
    check("cleared");
    store.push_back("again");
    expected.emplace_back("again");
    check("refilled");
}

// A line given from the store itself is copied whole, even when the store grows under it.
TEST(LineStore, LineTakenFromTheStoreItselfIsCopiedWhole) {
    LineStore store;
    const std::string long1(100, 'x');
    store.push_back(long1);
    store.push_back("short");
    for (int i = 0; i < 12; ++i) { // each append doubles the bytes: the block must move
        store.push_back(store[store.size() - 2]);
        store.replace(0, store[0]);
    }
    EXPECT_EQ(store[0], long1);
    EXPECT_EQ(store[store.size() - 1], store.size() % 2 == 0 ? std::string_view("short") : long1);
    store.insert(1, store[1]);
    EXPECT_EQ(store[1], store[2]);
}

// Lines replaced again and again leave no growing pile of old bytes behind.
TEST(LineStore, ReplacedLinesDoNotPileUp) {
    LineStore store;
    for (int i = 0; i < 1000; ++i)
        store.push_back("line " + std::to_string(i));
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 1000; ++i)
            store.replace(static_cast<std::size_t>(i),
                          "line " + std::to_string(i) + " round " + std::to_string(round));
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(store[static_cast<std::size_t>(i)], "line " + std::to_string(i) + " round 49");
    std::size_t bytes = 0;
    for (const std::string_view line : store)
        bytes += line.size();
    EXPECT_LE(store.ByteCount(), 2 * bytes + 4096);
}

// A store takes a line from its own lines, replaced or inserted, and a list showing it follows the
// change: a line changed in place loses the selection, an inserted one moves it down.
TEST(LineStore, LineTakenFromItsOwnLinesAndTheListFollowing) {
    enum class Part { list };
    Form form;
    LineList &list = form.Add<LineList>(Part::list);
    LineStore lines;
    for (const char *line : {"one", "two", "three"})
        lines.push_back(line);
    list.Show(lines, TextEncoding::shiftJis);
    list.Select(2);
    lines.replace(0, lines[2]);
    lines.insert(1, lines[0]);
    LinesUpdate update;
    update.Changed(0);
    update.Inserted(1);
    list.Follow(update);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"three", "three", "two", "three"}));
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(list.GetText(4), "");
    list.Select(0);
    update.lines = {{0, false}};
    list.Follow(update);
    EXPECT_EQ(list.Selected(), std::nullopt);
    list.ShowNothing();
    EXPECT_EQ(list.GetCount(), 0);
}

// A line given in two parts reads as the parts end to end, and parts taken from the store
// itself are copied whole while the block grows.
TEST(LineStore, LineOfTwoPartsReadsAsThePartsEndToEnd) {
    LineStore store;
    store.push_back("1", " question");
    store.push_back("", "");
    store.push_back(std::string_view("\0", 1), "tail");
    EXPECT_EQ(store.ToVector(), (std::vector<std::string>{"1 question", "", std::string("\0tail", 5)}));
    const std::string long1(100, 'x');
    store.push_back(long1, "y");
    for (int i = 0; i < 12; ++i) // each line doubles the bytes: the block must move
        store.push_back(store[store.size() - 1], store[store.size() - 1]);
    EXPECT_EQ(store[4], long1 + "y" + long1 + "y");
    EXPECT_EQ(store[store.size() - 1].size(), std::size_t{101} << 12);
    EXPECT_EQ(store[store.size() - 1].substr(0, 102), long1 + "yx");
    store.push_back(store[0].substr(0, 2), store[0].substr(2));
    EXPECT_EQ(store[store.size() - 1], "1 question");
    const std::vector<std::string> held = store.ToVector();
    store.reserve(100, 1 << 24);
    store.shrink_to_fit();
    EXPECT_TRUE(store == held);
}
