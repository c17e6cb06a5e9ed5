/*
 * Drives the program by keys, menu items and the real voice dialog, then checks the recorded
 * speech, the speaker's state and the bytes left in the settings file. Each test gets a new start
 * folder, so no option carries over from one to the next; within a test, a second start or a read
 * after Close shows what was stored.
 */
#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include "AppFixture.h"
#include "app/Dialogs.h"
#include "app/MenuTable.h"
#include "app/QtText.h"
#include "platform/Text.h"
#include "settings/Settings.h"

// Reading aloud in the window: F7, the check item of the display menu and the voice dialog,
// heard through the recording speech of the test desktop.
class SpeechTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }
    // Qt Test calls this before each test and cleanup after it, even after a failure.
    void init() {
        m_dir.Make();
        PrepareStartDirectory(*m_dir, {"one " + SJ("一"), "two " + SJ("二")});
    }
    void cleanup() { m_dir.Remove(); }

    // F7 belongs to the view's keyboard table, wherever the focus is; no other key changed.
    void f7SpeaksTheForeignPartFromAnyControl() {
        QCOMPARE(CommandForKey(Qt::Key_F7, Qt::NoModifier),
                 std::optional<Command>(Command::speakForeignPart));
        QCOMPARE(CommandForKey(Qt::Key_F6, Qt::NoModifier), std::optional<Command>(Command::toggleStartMark));
        QCOMPARE(CommandForKey(Qt::Key_F9, Qt::NoModifier), std::optional<Command>(Command::correctCount));
        QCOMPARE(CommandForKey(Qt::Key_O, Qt::ControlModifier),
                 std::optional<Command>(Command::chooseDictionary));
        AppRun run(*m_dir);
        QVERIFY(run.active);
        // Two presses still stand on the first line, so both F7s say "one". The automatic option
        // is off at the start, so the presses themselves add nothing to the record.
        QTest::keyClick(run.widget(Control::dictionaryField), Qt::Key_Return);
        QTest::keyClick(run.widget(Control::dictionaryField), Qt::Key_Return);
        QTest::keyClick(run.widget(Control::dictionaryList), Qt::Key_F7);
        QTest::keyClick(run.widget(Control::kindBoth), Qt::Key_F7);
        QCOMPARE(run.desktop->script.speech.Spoken(), (std::vector<std::string>{"one", "one"}));
        run.Close();
        QVERIFY(run.boxes.empty());
    }

    // The check item shows the option, switches it, and is checked again at the next start.
    void checkItemSwitchesTheAutomaticOption() {
        {
            AppRun run(*m_dir);
            QAction *item = run.window().Action(Command::speakAutomatically);
            QVERIFY(item);
            QCOMPARE(item->text(), ToQt(u8"外国語を自動で読み上げる"));
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
            item->trigger();
            QVERIFY(item->isChecked());
            QVERIFY(run.view().GetSpeaker().IsAutomatic());
            // No F7 here: with the option on, a single step is enough to be heard.
            QTest::keyClick(run.widget(Control::dictionaryField), Qt::Key_Return);
            QCOMPARE(run.desktop->script.speech.Spoken(), (std::vector<std::string>{"one"}));
            run.Close();
        }
        // The option is one byte at offset 960, read once the first program has closed.
        QCOMPARE(ReadBytes(m_dir->File("Pocopoco.dat")).substr(960, 1), std::string(1, '\1'));
        AppRun again(*m_dir);
        QVERIFY(again.window().Action(Command::speakAutomatically)->isChecked());
        again.window().Action(Command::speakAutomatically)->trigger();
        QVERIFY(!again.window().Action(Command::speakAutomatically)->isChecked());
        again.Close();
    }

    // The real dialog offers the voices with the current one chosen, and the speed.
    void voiceDialogChoosesLanguageAndSpeed() {
        AppRun run(*m_dir);
        QVERIFY(run.active);
        // Without this the scripted desktop would answer in place of the dialog, and the check
        // would have no window to inspect.
        run.desktop->realDialogs = true;
        ModalCheck choose([](QWidget *modal) {
            auto *dialog = qobject_cast<SpeechDialog *>(modal);
            QVERIFY(dialog);
            auto *voice = dialog->findChild<QComboBox *>(QStringLiteral("speechVoice"));
            auto *rate = dialog->findChild<QSpinBox *>(QStringLiteral("speechRate"));
            QVERIFY(voice && rate);
            QCOMPARE(voice->count(), 3);
            QCOMPARE(voice->currentText(), QStringLiteral("English (en)"));
            QCOMPARE(rate->value(), 175);
            QCOMPARE(rate->minimum(), 80);
            QCOMPARE(rate->maximum(), 450);
            // The voice is found by its language code, not by the text shown. A code that is not
            // in the list gives -1 and would leave no voice selected.
            voice->setCurrentIndex(voice->findData(QStringLiteral("fr")));
            rate->setValue(140);
            dialog->accept();
        });
        run.window().Action(Command::speechSettings)->trigger();
        QVERIFY(choose.Passed());
        // Back to scripted answers, so that a box at closing would not wait for a user.
        run.desktop->realDialogs = false;
        // The speaker has the new choice at once, before the program closes.
        QCOMPARE(run.view().GetSpeaker().Choice().language, std::string("fr"));
        QCOMPARE(run.view().GetSpeaker().Choice().rate, 140);
        run.Close();
        // The speed takes two bytes, low byte first, so 140 is 8C 00, and the language follows.
        // The literal is split because the f of "fr" is a hex digit and would be read as part of
        // the \x00 escape; the length 4 keeps the zero byte from ending the string.
        QCOMPARE(ReadBytes(m_dir->File("Pocopoco.dat")).substr(962, 4), std::string("\x8C\x00"
                                                                                    "fr",
                                                                                    4));
    }

private:
    TestStartFolder m_dir;
};

QTEST_MAIN(SpeechTest)
#include "SpeechTest.moc"
