#include <QApplication>
#include <QFontMetrics>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "AppFixture.h"
#include "app/QtText.h"
#include "platform/Text.h"

// The dictionary list on the screen: where it shows a new content, how wide its lines are, and
// that the selected line stays in sight.
class ListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }

    void init() { m_dir.Make(); }
    void cleanup() { m_dir.Remove(); }

    // A new content of the list is shown from its first line, wherever the old one was
    // scrolled; where the command then selects a line, that line is in sight.
    void newContentShowsItsFirstLine() {
        struct Case {
            const char *name;
            Command command;
            bool selects; // the command selects a line
        } cases[] = {
            {"manual", Command::showManual, false},
            {"practice file", Command::showPracticeFile, false},
            {"the dictionary after the manual", Command::showCurrentDictionary, true},
            {"count report", Command::showEnterCount, true},
        };
        for (const Case &c : cases) {
            PrepareStartDirectory(*m_dir, NumberedLines(300));
            WriteBytes(m_dir->File("Readme.txt"), CrLfLines(NumberedLines(200)));
            AppRun run(*m_dir);
            QListView *list = run.window().ViewWidget().List();
            QScrollBar *bar = list->verticalScrollBar();
            QVERIFY2(bar->maximum() > 0, c.name);
            bar->setValue(bar->maximum());
            if (c.command == Command::showCurrentDictionary) {
                run.window().RunCommand(Command::showManual);
                QCoreApplication::processEvents();
                bar->setValue(bar->maximum());
            }
            run.window().RunCommand(c.command);
            QCoreApplication::processEvents();
            const int selected = run.view().List().Selected().value_or(-1);
            if (c.selects) {
                QVERIFY2(selected >= 0, c.name);
                QVERIFY2(
                    list->viewport()->rect().contains(list->visualRect(list->model()->index(selected, 0))),
                    c.name);
            } else {
                QVERIFY2(selected < 0, c.name);
                QVERIFY2(bar->value() == 0, c.name);
                QVERIFY2(list->indexAt(QPoint(2, 2)).row() == 0, c.name);
            }
            run.Close();
        }
    }

    // Every line shows whole: the rows are as wide as the widest line, wherever it stands and
    // however its width compares with its length in bytes, and a horizontal scroll bar reaches it.
    void everyLineShowsWhole() {
        std::vector<std::string> lines = {"a"};
        for (int i = 0; i < 100; ++i)
            lines.push_back(std::string(199, 'i')); // long in bytes, narrow on the screen
        lines.push_back(std::string(150, 'W'));     // the widest
        for (int i = 0; i < 10; ++i)
            lines.push_back(SJ("あいうえおかきくけこさしすせそたちつてと"));
        lines.push_back("b");
        PrepareStartDirectory(*m_dir, lines);
        AppRun run(*m_dir);
        QListView *list = run.window().ViewWidget().List();
        const int wide = 101;
        QVERIFY(TextWidth(list, wide) > list->viewport()->width());
        for (int row : {0, 1, wide, wide + 1, static_cast<int>(lines.size()) - 1})
            QVERIFY2(list->visualRect(list->model()->index(row, 0)).width() >= TextWidth(list, row),
                     qPrintable(QStringLiteral("row %1").arg(row)));
        QVERIFY(list->horizontalScrollBar()->maximum() + list->viewport()->width() >= TextWidth(list, wide));

        // A mark makes the widest line wider; the rows follow.
        run.view().List().Select(wide);
        run.window().RunCommand(Command::toggleAsterisk);
        QCOMPARE(run.view().List().GetText(wide), "* " + std::string(150, 'W'));
        QVERIFY(list->visualRect(list->model()->index(wide, 0)).width() >= TextWidth(list, wide));

        // So does a larger font.
        FontSpec larger{};
        larger.height = -30;
        larger.weight = 400;
        run.desktop->script.fontAnswers = {larger};
        run.window().RunCommand(Command::listFont);
        QCOMPARE(list->font().pixelSize(), 30);
        QVERIFY(list->visualRect(list->model()->index(wide, 0)).width() >= TextWidth(list, wide));
        QVERIFY(list->horizontalScrollBar()->maximum() + list->viewport()->width() >= TextWidth(list, wide));

        // A list of short lines needs no horizontal scroll bar.
        WriteBytes(m_dir->File("Readme.txt"), CrLfLines({"x", "y"}));
        run.window().RunCommand(Command::showManual);
        QCoreApplication::processEvents();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        run.Close();
    }

    // Characters that take more room than their bytes suggest: a tab reaches the next tab stop,
    // the face draws control characters as full-width boxes, and a UTF-8 character of three
    // bytes takes two columns. Such a line is still found as
    // the widest among many lines longer in bytes.
    void wideCharactersOfFewBytesShowWhole() {
        const struct {
            const char *name;
            std::string line;
        } cases[] = {
            {"tabs", std::string(20, '\t') + "end"},
            {"control characters", std::string(100, '\x01')},
            {"delete characters", "x" + std::string(100, '\x7F')},
            {"wide characters of a UTF-8 dictionary", Repeat(reinterpret_cast<const char *>(u8"あ"), 80)},
        };
        for (const auto &c : cases) {
            std::vector<std::string> lines(40, std::string(150, 'i'));
            lines.insert(lines.begin() + 20, c.line);
            PrepareStartDirectory(*m_dir, lines);
            AppRun run(*m_dir);
            QListView *list = run.window().ViewWidget().List();
            QVERIFY2(TextWidth(list, 20) > TextWidth(list, 0), c.name);
            QVERIFY2(list->visualRect(list->model()->index(0, 0)).width() >= TextWidth(list, 20), c.name);
            QVERIFY2(list->horizontalScrollBar()->maximum() + list->viewport()->width() >=
                         TextWidth(list, 20),
                     c.name);
            run.Close();
        }
    }

    // A line the learner lengthens becomes the widest, wherever it stands; the rows and the
    // horizontal scroll bar follow it at once.
    void editedLineBecomesTheWidest() {
        PrepareStartDirectory(*m_dir, NumberedLines(300));
        AppRun run(*m_dir);
        QListView *list = run.window().ViewWidget().List();
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        for (int row : {200, 7}) {
            run.view().List().Select(row);
            run.window().RunCommand(Command::editLine);
            QWidget *box = run.widget(Control::drillBox);
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QString(row == 7 ? 150 : 120, QLatin1Char('W')));
            run.window().RunCommand(Command::enter);
            QCoreApplication::processEvents();
            QVERIFY(list->visualRect(list->model()->index(0, 0)).width() >= TextWidth(list, row));
            QVERIFY(list->horizontalScrollBar()->maximum() + list->viewport()->width() >=
                    TextWidth(list, row));
        }
        run.desktop->script.answers = {Answer::no}; // not saved at the close
        run.Close();
    }

    // The selected line stays in sight when the window gets smaller.
    void selectedLineStaysInSightOnResize() {
        PrepareStartDirectory(*m_dir, NumberedLines(300));
        AppRun run(*m_dir);
        run.window().showNormal();
        run.window().resize(800, 700);
        QTest::qWait(20);
        QListView *list = run.window().ViewWidget().List();
        // The line at the bottom of the list is selected; the window then shrinks by 200 pixels.
        const int bottom = list->indexAt(QPoint(2, list->viewport()->height() - 3)).row();
        QVERIFY(bottom > 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(bottom, 0)).center());
        QCOMPARE(run.view().List().Selected(), bottom);
        const int height = list->viewport()->height();
        run.window().resize(800, 500);
        QTest::qWait(20);
        QCOMPARE(list->viewport()->height(), height - 200);
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(bottom, 0))));
        QCOMPARE(run.view().List().Selected(), bottom);
        run.Close();
    }

    // A line the learner changes in place (F5, F6, an F2 edit) is a changed row of the list: the
    // rows are neither removed nor inserted, so a full list is not laid out again, and the row
    // shows the new text.
    void changedLineIsAChangedRow() {
        struct Case {
            const char *name;
            std::vector<Command> commands;
            const char *typed; // typed into the drill box after the first command
            std::string expected;
        } cases[] = {
            {"F5", {Command::toggleAsterisk}, "", "* word10" + SJ(" 語")},
            {"F6", {Command::toggleStartMark}, "", "+ word10" + SJ(" 語")},
            {"F2 then Enter", {Command::editLine, Command::enter}, "x", "word10" + SJ(" 語") + "x"},
        };
        for (const Case &c : cases) {
            PrepareStartDirectory(*m_dir, NumberedLines(300));
            AppRun run(*m_dir);
            QListView *list = run.window().ViewWidget().List();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(9, 0)).center());
            QCOMPARE(run.view().List().Selected(), 9);
            QSignalSpy removed(list->model(), &QAbstractItemModel::rowsRemoved);
            QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
            QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
            for (std::size_t k = 0; k < c.commands.size(); ++k) {
                run.window().RunCommand(c.commands[k]);
                if (k == 0 && *c.typed) {
                    QWidget *box = run.widget(Control::drillBox);
                    QTest::keyClick(box, Qt::Key_End);
                    QTest::keyClicks(box, QString::fromLatin1(c.typed));
                }
            }
            QCoreApplication::processEvents();
            QVERIFY2(run.view().List().GetText(9) == c.expected, c.name);
            QVERIFY2(removed.isEmpty() && inserted.isEmpty(), c.name);
            QVERIFY2(changed.size() == 1, c.name);
            QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 9);
            QCOMPARE(list->model()->rowCount(), 300);
            QCOMPARE(list->model()->index(9, 0).data().toString(), ToQt(c.expected));
            QCOMPARE(list->model()->index(10, 0).data().toString(), ToQt("word11" + SJ(" 語")));
            run.Close();
        }
    }

private:
    static std::vector<std::string> NumberedLines(int n) {
        std::vector<std::string> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back("word" + std::to_string(i) + SJ(" 語"));
        return lines;
    }
    static std::string Repeat(const std::string &text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    }
    // The width a row needs to show its whole text: the text and the item's margins.
    static int TextWidth(QListView *list, int row) {
        const QString text = list->model()->index(row, 0).data().toString();
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        return QFontMetrics(list->font()).horizontalAdvance(text) + 2 * margin;
    }

    TestStartFolder m_dir;
};

QTEST_MAIN(ListTest)
#include "ListTest.moc"
