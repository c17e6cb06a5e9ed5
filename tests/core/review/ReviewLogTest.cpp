/*
 * Runs the review log against a temporary directory and a scripted desktop, then checks the bytes
 * it leaves and the message boxes it raises. The first test follows grades through Record and
 * Flush into the file, and back out through the Open of a second log. The others give Open
 * something it cannot use. A damaged, foreign or oversized file is renamed and recording goes on;
 * a newer format or a FIFO is left as it is and grades are refused.
 */
#include "review/ReviewLog.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/DayNumber.h"
#include "review/ReviewFile.h"
#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"

namespace {
class ReviewLogTest : public ::testing::Test {
protected:
    // The clock stands an hour before the year's end, so the next day falls in 2025. The members
    // outlive a test's local logs, so the directory is still there when those are destroyed.
    ReviewLogTest() : clock({2024, 12, 31, 23, 0, 0}) {}
    std::string Path() const { return dir.File("Pocopoco.rev"); }

    TempDir dir;
    ClockScope clock;
    ScriptedDesktop desktop;
};
} // namespace

TEST_F(ReviewLogTest, GradesReachTheFileOnlyInBatchesAndAcrossTheYearsEnd) {
    ReviewLog log;
    log.Open(Path(), desktop);
    ASSERT_TRUE(log.CanRecord());
    log.Record("/d.txt", "cat \xE7\x8C\xAB", true, desktop);
    log.Record("/d.txt", "dog \xE7\x8A\xAC", false, desktop);
    EXPECT_FALSE(std::filesystem::exists(Path())); // not before a batch
    log.Flush(desktop);
    // Right or wrong, a first grade puts the pair in box 1, due one day later: 20241231 becomes
    // 20250101. The pair of numbers after the due date counts right and wrong overall; the pair
    // after the last day counts that day's grades.
    const std::string first = "Pocopoco review file\t1\n"
                              "dictionary\t/d.txt\n"
                              "pair\t1\t20250101\t1\t0\t20241231\t1\t0\tcat \xE7\x8C\xAB\n"
                              "pair\t1\t20250101\t0\t1\t20241231\t0\t1\tdog \xE7\x8A\xAC\n"
                              "day\t20241231\t1\t1\n";
    EXPECT_EQ(ReadBytes(Path()), first);
    // The next day, a grade not yet written is what a kill loses; the file keeps the last batch.
    clock.Set(2025, 1, 1);
    log.Record("/d.txt", "cat \xE7\x8C\xAB", true, desktop);
    EXPECT_EQ(ReadBytes(Path()), first);

    ReviewLog again;
    again.Open(Path(), desktop);
    EXPECT_TRUE(desktop.boxes.empty());
    const auto cat = again.Find("/d.txt", "cat \xE7\x8C\xAB");
    ASSERT_TRUE(cat);
    EXPECT_EQ(DayNumberToDate(cat->due), 20250101);
    EXPECT_EQ(again.MissedOn("/d.txt", DateToDayNumber(20241231)),
              std::vector<std::string>{"dog \xE7\x8A\xAC"});
    EXPECT_TRUE(again.MissedOn("/d.txt", DateToDayNumber(20250101)).empty());
    EXPECT_TRUE(again.MissedOn("/other.txt", DateToDayNumber(20241231)).empty());
}

TEST_F(ReviewLogTest, DamagedForeignAndOversizedFilesAreSetAside) {
    // The first file has a good header, but its pair line ends after the box number. The second
    // fails at its first line. The two are told apart in the message.
    const struct {
        std::string bytes;
        const char8_t *why;
    } cases[] = {
        {"Pocopoco review file\t1\ndictionary\t/d.txt\npair\t9\n", u8"途中が壊れているので"},
        {"some notes of mine\n", u8"Pocopoco の復習の記録ではないので"},
    };
    for (const auto &c : cases) {
        WriteBytes(Path(), c.bytes);
        desktop.ClearBoxes();
        ReviewLog log;
        log.Open(Path(), desktop);
        EXPECT_TRUE(log.CanRecord());
        EXPECT_EQ(log.Data().PairCount(), 0u);
        const std::string aside = Path() + ".bad-1";
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(Path()));
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_NE(desktop.LastText().find(SJ(reinterpret_cast<const char *>(c.why))), std::string::npos);
        EXPECT_NE(desktop.LastText().find(SJ(".bad-1 という名前に変えて残し")), std::string::npos);
        // The next pass expects the name .bad-1 again, so this one has to be free.
        std::filesystem::remove(aside);
    }
    // Too large to be a file of this program's: refused by its length before a byte is read.
    {
        // The inner block closes the file before the log opens it. One byte over the limit is
        // enough.
        File big(Path(), File::Mode::createWrite);
        big.SetLength(review::kMaxBytes + 1);
    }
    desktop.ClearBoxes();
    ReviewLog log;
    log.Open(Path(), desktop);
    EXPECT_NE(desktop.LastText().find(SJ("大きすぎるので")), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(Path() + ".bad-1"), review::kMaxBytes + 1);
}

TEST_F(ReviewLogTest, WhatItCannotReadIsLeftAloneAndSaidOnceAtTheFirstGrade) {
    const std::string newer = "Pocopoco review file\t7\nfuture\n";
    WriteBytes(Path(), newer);
    ReviewLog log;
    log.Open(Path(), desktop);
    EXPECT_FALSE(log.CanRecord());
    EXPECT_TRUE(desktop.boxes.empty());
    log.Record("/d.txt", "k", true, desktop);
    log.Record("/d.txt", "k", false, desktop);
    // Open stayed silent, the first grade raised the box and the second added none.
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_NE(desktop.LastText().find(SJ("新しい版の Pocopoco が書いたものなので")), std::string::npos);
    EXPECT_NE(desktop.LastText().find(SJ("今回の採点（○×）は記録できません")), std::string::npos);
    log.Flush(desktop, true);
    EXPECT_EQ(ReadBytes(Path()), newer);

    std::filesystem::remove(Path());
    // Reading a FIFO uses up its bytes. The header is a valid one, so finding it still unread at
    // the end shows that Open turned away on the kind of file and not on its contents.
    Fifo fifo(Path(), "Pocopoco review file\t1\n");
    ASSERT_TRUE(fifo.Ok());
    desktop.ClearBoxes();
    ReviewLog onFifo;
    onFifo.Open(Path(), desktop);
    EXPECT_TRUE(desktop.boxes.empty());
    onFifo.Record("/d.txt", "k", true, desktop);
    onFifo.Flush(desktop, true);
    EXPECT_NE(desktop.LastText().find(SJ("通常のファイルではないので")), std::string::npos);
    EXPECT_TRUE(fifo.StillThere());
    EXPECT_EQ(fifo.Unread(), "Pocopoco review file\t1\n");
}
