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
    void initTestCase() { Application::SetupQt(); }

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
        QCOMPARE(TabWalk(run, Control::drillBox, Qt::Key_Tab, Qt::NoModifier),
                 (std::vector<std::optional<Control>>{Control::dictionaryList, Control::markedOnly,
                                                      Control::randomOrder, Control::dictionaryField,
                                                      Control::drillBox}));
        QCOMPARE(TabWalk(run, Control::drillBox, Qt::Key_Backtab, Qt::ShiftModifier),
                 (std::vector<std::optional<Control>>{Control::dictionaryField, Control::randomOrder,
                                                      Control::markedOnly, Control::dictionaryList,
                                                      Control::drillBox}));

        // A check set by the program moves the group's tab stop with it.
        run.view().Controls().SetChecked(Control::allLines, true);
        QCOMPARE(TabWalk(run, Control::dictionaryList, Qt::Key_Tab, Qt::NoModifier),
                 (std::vector<std::optional<Control>>{Control::allLines, Control::randomOrder,
                                                      Control::dictionaryField, Control::drillBox,
                                                      Control::dictionaryList}));
        run.Close();
    }

    // An arrow key on a radio button focuses and checks the next or previous button of its group,
    // round the group's end, as a click would: the next step restarts the practice.
    void arrowKeysMoveTheCheckWithinItsGroup() {
        struct Case {
            Control from;
            int key;
            Control to;
        } cases[] = {
            {Control::allLines, Qt::Key_Right, Control::markedOnly},
            {Control::markedOnly, Qt::Key_Right, Control::allLines},
            {Control::allLines, Qt::Key_Left, Control::markedOnly},
            {Control::randomOrder, Qt::Key_Left, Control::fileOrder},
            {Control::kindBoth, Qt::Key_Right, Control::kindWords},
            {Control::kindWords, Qt::Key_Right, Control::kindExamples},
            {Control::kindExamples, Qt::Key_Right, Control::kindBoth},
            {Control::kindBoth, Qt::Key_Left, Control::kindExamples},
            {Control::foreignFirst, Qt::Key_Right, Control::japaneseFirst},
            {Control::japaneseFirst, Qt::Key_Right, Control::foreignFirst},
        };
        AppRun run(*m_dir);
        QVERIFY(run.active);
        Form &form = run.view().Controls();
        for (const Case &c : cases) {
            const QString trace =
                QStringLiteral("%1 key %2").arg(QLatin1String(ControlName(c.from).data())).arg(c.key, 0, 16);
            form.SetChecked(c.from, true);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // a fresh sequence
            QVERIFY2(!run.view().Practice().IsStale(), qPrintable(trace));
            run.widget(c.from)->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(run.widget(c.from), static_cast<Qt::Key>(c.key));
            QVERIFY2(QApplication::focusWidget() == run.widget(c.to), qPrintable(trace));
            QVERIFY2(form.IsChecked(c.to), qPrintable(trace));
            QVERIFY2(form.IsChecked(c.from) == false, qPrintable(trace));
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
        QWidget *words = run.widget(Control::kindWords);
        QTest::mouseClick(words, Qt::LeftButton, {}, QPoint(5, words->height() / 2));
        QCOMPARE(QApplication::focusWidget(), words);
        QCOMPARE(run.view().Controls().IsChecked(Control::kindWords), true);
        QCOMPARE(TabWalk(run, Control::kindWords, Qt::Key_Tab, Qt::NoModifier, 1),
                 (std::vector<std::optional<Control>>{Control::dictionaryField}));
        QCOMPARE(TabWalk(run, Control::kindWords, Qt::Key_Backtab, Qt::ShiftModifier, 1),
                 (std::vector<std::optional<Control>>{Control::fileOrder}));
        run.Close();
    }

private:
    // Focuses a control, then presses the key `presses` times: the controls the focus visits.
    static std::vector<std::optional<Control>> TabWalk(AppRun &run, Control start, Qt::Key key,
                                                       Qt::KeyboardModifiers mods, int presses = 5) {
        run.widget(start)->setFocus(Qt::OtherFocusReason);
        std::vector<std::optional<Control>> visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            visited.push_back(run.window().ViewWidget().ControlFor(QApplication::focusWidget()));
        }
        return visited;
    }

    TestStartFolder m_dir;
};

QTEST_MAIN(FormKeysTest)
#include "FormKeysTest.moc"
