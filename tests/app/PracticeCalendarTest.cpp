/*
 * Starts the program on a folder of known counts or answers, opens the practice calendar through
 * its command, and compares figures, labels and drawn pixels with values worked out by hand. The
 * clock and the files are set before AppRun starts the program. A ModalCheck made before the
 * trigger inspects the window while it is open; its result is asked for afterwards, because a
 * QVERIFY that fails inside the callback leaves just the callback.
 */
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "AppFixture.h"
#include "app/PracticeCalendarWindow.h"
#include "app/QtText.h"
#include "counter/Calendar.h"
#include "review/ReviewFile.h"
#include "settings/Settings.h"

class PracticeCalendarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }

    // A count file built here: 2024-01-30 to today 2024-03-05 (a Tuesday), 3 steps a day,
    // none on 2024-02-10, 65,535 on 2024-03-01, and four steps taken on a dictionary that are
    // not in the file yet; the window drawn offscreen shows them all.
    void drawsTheCountFile() {
        TempDir dir;
        ClockScope clock({2024, 3, 5, 10, 0, 0});
        const int first = DateToDayNumber(20240130), today = DateToDayNumber(20240305);
        // A start date in four bytes, then a two-byte count for each day, low byte first: 3
        // becomes 03 00, and 65,535, the most two bytes can hold, FF FF. Today is included, which
        // makes 36 days.
        std::string bytes = settings::Int32Bytes(20240130);
        for (int d = first; d <= today; ++d) {
            const unsigned n = d == DateToDayNumber(20240210)   ? 0
                               : d == DateToDayNumber(20240301) ? 65535
                                                                : 3;
            bytes += static_cast<char>(n & 0xFF);
            bytes += static_cast<char>(n >> 8);
        }
        WriteBytes(dir.File("Pocopoco.cnt"), bytes);
        PrepareStartDirectory(dir, {"one " + SJ("一"), "two " + SJ("二")});
        settings::WriteField(dir.File("Pocopoco.dat"), settings::countFilePath,
                             settings::PathFieldBytes(dir.File("Pocopoco.cnt")));
        AppRun run(dir);
        // Steps not yet in the file are flushed first.
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(run.view().Counter().PendingSteps(), 4);

        ModalCheck check([&](QWidget *modal) {
            auto *window = qobject_cast<PracticeCalendarWindow *>(modal);
            QVERIFY(window);
            const history::Summary &s = window->Summary();
            QCOMPARE(s.todayCount, 7u);
            // The zero on 10 February breaks the run, so it starts on the 11th: 19 days in
            // February and 5 in March make 24. That is also the longest run, as the one before the
            // gap has 11 days.
            QCOMPARE(s.currentStreak, today - DateToDayNumber(20240211) + 1);
            // Slot 11 is the current month: 65,535 on the 1st, 3 on each of the next three days
            // and 7 today, in all 65,551, more than 16 bits hold.
            QCOMPARE(s.months[11].total, 65535ull + 3 * 3 + 7);
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("todayCount"))->text(),
                     ToQt(u8"今日の回数: 7"));
            QVERIFY(window->findChild<QLabel *>(QStringLiteral("streaks"))
                        ->text()
                        .contains(ToQt(u8"最長: 24 日")));

            // The cells' colours as drawn.
            CalendarHeatmap *map = window->Heatmap();
            const QImage image = map->grab().toImage();
            const int origin = s.Cell(0, 0).dayNumber;
            // A column is a week and a row a day in it, so the distance from the top left cell is
            // split by 7: 10 days on is column 1, row 3.
            auto pixel = [&](int date) {
                const int d = DateToDayNumber(date) - origin;
                return image.pixelColor(map->CellRect(d / 7, d % 7).center());
            };
            QCOMPARE(pixel(20240301).rgb(), map->ShadeColor(4).rgb());
            QCOMPARE(pixel(20240210).rgb(), map->ShadeColor(0).rgb());
            QCOMPARE(pixel(20240211).rgb(), map->ShadeColor(1).rgb());
            QCOMPARE(pixel(20240305).rgb(), map->ShadeColor(4).rgb()); // 7: above the upper quartile
            // The day before the file begins is drawn like a day of zero.
            QCOMPARE(pixel(20240129).rgb(), map->ShadeColor(0).rgb());
            QVERIFY(map->ShadeColor(1) != map->ShadeColor(4));
            // Hovering a cell names its date as the report does, and its count.
            const int d = DateToDayNumber(20240301) - origin;
            QCOMPARE(map->CellText(map->CellRect(d / 7, d % 7).center()),
                     ToQt(u8"2024年 3月 1日 金曜  65535 回"));
            // The current month's bar is the tallest.
            QVERIFY(window->Bars()->BarRect(11).height() > window->Bars()->BarRect(10).height());
            // Slot 0 lies eleven months back, before the file begins, so its bar has no height.
            QCOMPARE(window->Bars()->BarRect(0).height(), 0);
            window->accept();
        });
        const auto listBefore = run.view().List().Items();
        QCOMPARE(run.view().GetDictionary().Content(), ListContent::dictionary);
        run.window().Action(Command::showPracticeCalendar)->trigger();
        QVERIFY(check.Passed());
        QCOMPARE(run.view().Counter().PendingSteps(), 0);
        // The list and what it shows stay as they were.
        QCOMPARE(run.view().GetDictionary().Content(), ListContent::dictionary);
        QCOMPARE(run.view().List().Items(), listBefore);
        run.Close();
    }

    // The switch to the answers: ○ shades the days, the tooltip and the labels give ○, × and the
    // Enter presses, the boxes line names the current dictionary's pairs; the view chosen is kept.
    void switchesToTheAnswers() {
        TempDir dir;
        ClockScope clock({2024, 12, 14, 10, 0, 0});
        const int today = DateToDayNumber(20241214);
        const std::string dict = PrepareStartDirectory(dir, {"one " + SJ("一"), "two " + SJ("二")});
        review::ReviewData data;
        const int d = data.DictionaryIndex(dict);
        review::PairState s;
        // This gives the 2:1 in the boxes line below. The dictionary's other pair has no state
        // here and counts in no box.
        s.box = 2;
        s.due = today + 1;
        s.right = 3;
        s.last = today - 1;
        data.AddPair(d, "one 一", s);
        data.AddToDay(today - 1, 33, 7);
        data.AddToDay(today - 2, 0, 4);
        WriteBytes(dir.File("Pocopoco.rev"), review::Write(data));
        AppRun run(dir);

        ModalCheck check([&](QWidget *modal) {
            auto *window = qobject_cast<PracticeCalendarWindow *>(modal);
            QVERIFY(window);
            auto *answers = window->findChild<QRadioButton *>(QStringLiteral("answersView"));
            auto *boxes = window->findChild<QLabel *>(QStringLiteral("boxes"));
            QVERIFY(answers && boxes);
            QVERIFY(!window->ShowsAnswers());
            QVERIFY(boxes->isHidden());
            CalendarHeatmap *map = window->Heatmap();
            const int origin = window->Summary().Cell(0, 0).dayNumber;
            auto cell = [&](int day) {
                return map->CellRect((day - origin) / 7, (day - origin) % 7).center();
            };
            // No Enter presses are recorded for yesterday, so the first view leaves it unshaded in
            // spite of its 40 answers.
            QCOMPARE(map->grab().toImage().pixelColor(cell(today - 1)).rgb(), map->ShadeColor(0).rgb());

            // A radio button reacts on its indicator and text, not over its whole width, so the
            // click goes near the left edge instead of the default centre.
            QTest::mouseClick(answers, Qt::LeftButton, {}, QPoint(4, answers->height() / 2));
            QVERIFY(window->ShowsAnswers());
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("todayCount"))->text(),
                     ToQt(u8"今日の答え: ○0 ×0"));
            // Today has no answers yet, which does not end the run, and a day of × alone counts as
            // answered.
            QVERIFY(window->findChild<QLabel *>(QStringLiteral("streaks"))
                        ->text()
                        .startsWith(ToQt(u8"連続して答えた日数: 2 日")));
            QVERIFY(!boxes->isHidden());
            QCOMPARE(boxes->text(), ToQt(u8"覚えた度合い: 1:0 2:1 3:0 4:0 5:0 6:0"));
            QCOMPARE(map->CellText(cell(today - 1)), ToQt(u8"12月13日 ○33 ×7 (Enter 0回)"));
            QCOMPARE(map->grab().toImage().pixelColor(cell(today - 1)).rgb(), map->ShadeColor(4).rgb());
            // A day of × alone has no ○ to shade.
            QCOMPARE(map->grab().toImage().pixelColor(cell(today - 2)).rgb(), map->ShadeColor(0).rgb());
            window->accept();
        });
        run.window().Action(Command::showPracticeCalendar)->trigger();
        QVERIFY(check.Passed());
        // Read before Close: the chosen view is stored without waiting for the program to end.
        QCOMPARE(int(settings::ReadAll(dir.File("Pocopoco.dat"))[settings::calendarView.offset]), 1);
        run.Close();
    }
};

QTEST_MAIN(PracticeCalendarTest)
#include "PracticeCalendarTest.moc"
