#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "AppFixture.h"
#include "platform/Text.h"
#include "settings/Settings.h"

// The keyboard in the form: Tab visits the tab stops of the form's template, a radio group at
// its checked button, and the arrow keys move the check within a group.
class FormKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CPocopocoApp::SetupQt(); }

    void init() {
        m_dir.Make();
        PrepareStartDirectory(*m_dir, {"one " + SJ("一"), "two " + SJ("二")});
    }
    void cleanup() { m_dir.Remove(); }

    // With the options stored at the last close (asterisk lines only, random order), Tab stops at
    // those two buttons; the groups without a tab stop are passed over.
    void tabVisitsTheTabStopsOfTheTemplate() {
        settings::WriteField(m_dir->File("Pocopoco.dat"), settings::practiceOptions,
                             std::string("\x02\x01\x01\x01", 4));
        AppRun run(*m_dir);
        QVERIFY(run.active);
        QCOMPARE(TabWalk(run, IDC_DRILL_BOX, Qt::Key_Tab, Qt::NoModifier),
                 (std::vector<int>{IDC_DICT_LIST, IDC_MARKED_ONLY, IDC_RANDOM_ORDER, IDC_DICT_FIELD,
                                   IDC_DRILL_BOX}));
        QCOMPARE(TabWalk(run, IDC_DRILL_BOX, Qt::Key_Backtab, Qt::ShiftModifier),
                 (std::vector<int>{IDC_DICT_FIELD, IDC_RANDOM_ORDER, IDC_MARKED_ONLY, IDC_DICT_LIST,
                                   IDC_DRILL_BOX}));

        // A check set by the program moves the group's tab stop with it.
        run.view().Form().CheckDlgButton(IDC_ALL_LINES, BST_CHECKED);
        QCOMPARE(TabWalk(run, IDC_DICT_LIST, Qt::Key_Tab, Qt::NoModifier),
                 (std::vector<int>{IDC_ALL_LINES, IDC_RANDOM_ORDER, IDC_DICT_FIELD, IDC_DRILL_BOX,
                                   IDC_DICT_LIST}));
        run.Close();
    }

    // An arrow key on a radio button focuses and checks the next or previous button of its group,
    // round the group's end, as a click would: the next step restarts the practice.
    void arrowKeysMoveTheCheckWithinItsGroup() {
        struct Case {
            int from;
            int key;
            int to;
        } cases[] = {
            {IDC_ALL_LINES, Qt::Key_Right, IDC_MARKED_ONLY},
            {IDC_MARKED_ONLY, Qt::Key_Right, IDC_ALL_LINES},
            {IDC_ALL_LINES, Qt::Key_Left, IDC_MARKED_ONLY},
            {IDC_RANDOM_ORDER, Qt::Key_Left, IDC_FILE_ORDER},
            {IDC_KIND_BOTH, Qt::Key_Right, IDC_KIND_WORDS},
            {IDC_KIND_WORDS, Qt::Key_Right, IDC_KIND_EXAMPLES},
            {IDC_KIND_EXAMPLES, Qt::Key_Right, IDC_KIND_BOTH},
            {IDC_KIND_BOTH, Qt::Key_Left, IDC_KIND_EXAMPLES},
            {IDC_FOREIGN_FIRST, Qt::Key_Right, IDC_JAPANESE_FIRST},
            {IDC_JAPANESE_FIRST, Qt::Key_Right, IDC_FOREIGN_FIRST},
        };
        AppRun run(*m_dir);
        QVERIFY(run.active);
        CForm &form = run.view().Form();
        for (const Case &c : cases) {
            const QString trace = QStringLiteral("%1 key %2").arg(c.from).arg(c.key, 0, 16);
            form.CheckDlgButton(c.from, BST_CHECKED);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // a fresh sequence
            QVERIFY2(!run.view().Practice().IsStale(), qPrintable(trace));
            run.widget(c.from)->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(run.widget(c.from), static_cast<Qt::Key>(c.key));
            QVERIFY2(QApplication::focusWidget() == run.widget(c.to), qPrintable(trace));
            QVERIFY2(form.IsDlgButtonChecked(c.to) == BST_CHECKED, qPrintable(trace));
            QVERIFY2(form.IsDlgButtonChecked(c.from) == BST_UNCHECKED, qPrintable(trace));
            QVERIFY2(static_cast<QRadioButton *>(run.widget(c.to))->isChecked(), qPrintable(trace));
            QVERIFY2(!static_cast<QRadioButton *>(run.widget(c.from))->isChecked(), qPrintable(trace));
            QVERIFY2(run.view().Practice().IsStale() && run.view().Practice().IsRestartPending(),
                     qPrintable(trace));
        }
        run.Close();
    }

    // A button of a group without a tab stop takes the focus when clicked; Tab then goes on to
    // the next tab stop of the template, Shift+Tab back to the one before.
    void clickedButtonOfAGroupWithoutTabStop() {
        AppRun run(*m_dir);
        QVERIFY(run.active);
        QWidget *words = run.widget(IDC_KIND_WORDS);
        QTest::mouseClick(words, Qt::LeftButton, {}, QPoint(5, words->height() / 2));
        QCOMPARE(QApplication::focusWidget(), words);
        QCOMPARE(run.view().Form().IsDlgButtonChecked(IDC_KIND_WORDS), BST_CHECKED);
        QCOMPARE(TabWalk(run, IDC_KIND_WORDS, Qt::Key_Tab, Qt::NoModifier, 1),
                 (std::vector<int>{IDC_DICT_FIELD}));
        QCOMPARE(TabWalk(run, IDC_KIND_WORDS, Qt::Key_Backtab, Qt::ShiftModifier, 1),
                 (std::vector<int>{IDC_FILE_ORDER}));
        run.Close();
    }

private:
    // Focuses a control, then presses the key `presses` times: the controls the focus visits.
    static std::vector<int> TabWalk(AppRun &run, int start, Qt::Key key, Qt::KeyboardModifiers mods,
                                    int presses = 5) {
        run.widget(start)->setFocus(Qt::OtherFocusReason);
        std::vector<int> visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            visited.push_back(run.frame().ViewWidget().ControlFor(QApplication::focusWidget()));
        }
        return visited;
    }

    TestStartFolder m_dir;
};

QTEST_MAIN(FormKeysTest)
#include "FormKeysTest.moc"
