#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTest>

#include "AppFixture.h"
#include "app/QtText.h"
#include "platform/Text.h"

// Testing oneself through the real widgets: the red sheet drawn over the answers in the list, and
// the keys that grade.
class GradingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }
    void init() { m_dir.Make(); }
    void cleanup() { m_dir.Remove(); }

    void theSheetCoversTheAnswerUntilItShows() {
        PrepareStartDirectory(*m_dir, {SJ("apple りんご"), SJ("cat 猫")});
        AppRun run(*m_dir);
        QVERIFY(run.active);
        QListView *list = run.window().ViewWidget().List();
        Key(Qt::Key_Return); // apple
        QCOMPARE(Box(run), QStringLiteral("apple "));
        const QModelIndex row = list->model()->index(0, 0);
        QCOMPARE(list->model()->data(row, Qt::AccessibleTextRole).toString(), ToQt(u8"apple （答え）"));
        QCOMPARE(list->model()->data(row, Qt::DisplayRole).toString(), ToQt(u8"apple りんご"));
        QVERIFY2(Plain(list, AnswerRect(list, row)), "no glyph of the answer under the sheet");
        Key(Qt::Key_Return); // りんご
        QVERIFY2(!Plain(list, AnswerRect(list, row)), "the answer shown is uncovered");
        QCOMPARE(list->model()->data(row, Qt::AccessibleTextRole).toString(), ToQt(u8"apple りんご"));
        Key(Qt::Key_Return); // ○ apple, then cat: apple's answer is covered again
        QVERIFY(Plain(list, AnswerRect(list, row)));
        // The red sheet taken off from the menu.
        run.window().RunCommand(Command::hideAnswers);
        QCoreApplication::processEvents();
        QVERIFY(!Plain(list, AnswerRect(list, row)));
        QVERIFY(!run.window().Action(Command::hideAnswers)->isChecked());
        run.Close();
    }

    void backspaceAndOneGradeOnlyAnAnswer() {
        PrepareStartDirectory(*m_dir, {SJ("apple りんご"), SJ("cat 猫")});
        AppRun run(*m_dir);
        QVERIFY(run.active);
        Key(Qt::Key_Return); // apple
        Key(Qt::Key_1);      // a question: the key is not taken for a grade
        QCOMPARE(Box(run), QStringLiteral("apple "));
        Key(Qt::Key_Return); // りんご
        Key(Qt::Key_Backspace);
        QCOMPARE(Box(run), QStringLiteral("cat "));
        auto *score = qobject_cast<QLabel *>(run.widget(Control::scoreLabel));
        QCOMPARE(score->text(), ToQt(u8"今回 1問 ○0 ×1"));
        // The score lies in the drill box, where the learner looks.
        QVERIFY(run.widget(Control::drillBox)->geometry().contains(score->geometry().center()));
        Key(Qt::Key_Return); // 猫
        Key(Qt::Key_1);      // × cat: the round ends
        QCOMPARE(Box(run), QStringLiteral("apple "));
        QCOMPARE(score->text(), ToQt(u8"一巡しました 2問 ○0 ×2 ― まちがえた 2問は Ctrl+M で練習できます"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(run.view().IsPractisingMisses());
        // Ctrl+R: both are due tomorrow, so today's review has nothing left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(run.desktop->script.LastText(), SJ("今日の復習は終わりました（次は 1月6日 に 2問）"));
        QVERIFY(!run.view().IsReviewing());
        // An open F2 edit keeps Backspace and 1 for the text.
        Key(Qt::Key_Return);
        run.view().List().Select(0);
        run.desktop->script.answers.clear();
        run.window().RunCommand(Command::editLine);
        QVERIFY(run.view().IsEditing());
        auto *box = qobject_cast<QLineEdit *>(run.widget(Control::drillBox));
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_1);
        QCOMPARE(box->text(), ToQt(u8"apple りん1"));
        run.Close();
    }

private:
    static void Key(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    static QString Box(AppRun &run) {
        return qobject_cast<QLineEdit *>(run.widget(Control::drillBox))->text();
    }

    // Where the glyphs of "りんご" are drawn in the row of "apple りんご".
    static QRect AnswerRect(QListView *list, const QModelIndex &row) {
        const QRect item = list->visualRect(row);
        const QFontMetrics fm(list->font());
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int left = item.left() + margin + fm.horizontalAdvance(QStringLiteral("apple "));
        return QRect(left + 1, item.top() + 2, fm.horizontalAdvance(ToQt(u8"りんご")) - 2, item.height() - 4);
    }
    // True when every pixel of the rectangle has one colour: nothing is drawn there but a band.
    static bool Plain(QListView *list, const QRect &rect) {
        list->viewport()->repaint();
        const QImage image = list->viewport()->grab().toImage();
        const QRgb first = image.pixel(rect.topLeft());
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (image.pixel(x, y) != first)
                    return false;
            }
        }
        return true;
    }

    TestStartFolder m_dir;
};

QTEST_MAIN(GradingTest)
#include "GradingTest.moc"
