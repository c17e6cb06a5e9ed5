/*
 * Drives the dictionary list of the running program with real clicks and keys: correcting a line,
 * marking, undo, search, choosing a file, and a UTF-8 dictionary. init() writes a small Shift-JIS
 * dictionary before each test, and AppRun then starts the program on it. Results are compared on
 * both sides, the view's list with its encoded bytes and the Qt model with its QString. Message
 * boxes are answered and recorded by the desktop's script, so a test that leaves changes behind
 * must put an answer there before Close.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "AppFixture.h"
#include "app/QtText.h"

namespace {
// Types text as an input method commits it (QTest::keyClicks handles Latin-1 only).
void Commit(QWidget *w, const QString &text) {
    // The event goes straight to the given widget and is handled before sendEvent returns. In a
    // line edit the commit replaces the selected text, or else goes in at the cursor.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}
} // namespace

class DictionaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }
    void init() {
        m_dir = std::make_unique<TempDir>();
        // The tests count on these rows: 0 is the heading, 1 apple, 2 dog, and 3 the indented
        // example, which also contains 犬.
        PrepareStartDirectory(
            *m_dir, {SJ("~~~ 見出し"), SJ("apple りんご"), SJ("dog 犬"), SJ("  The dog runs. 犬が走る。")});
    }
    void cleanup() { m_dir.reset(); }

    void f2ThenEnterCorrectsTheSelectedLine() {
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        QTest::keyClick(list, Qt::Key_F2);
        auto *box = run.window().ViewWidget().DrillBox();
        QCOMPARE(box->text(), ToQt(u8"apple りんご"));
        QCOMPARE(QApplication::focusWidget(), box);
        // Without the selection the commit would be added to the old line instead of replacing it.
        box->selectAll();
        Commit(box, ToQt(u8"apple 林檎"));
        QTest::keyClick(box, Qt::Key_Return);
        // The view's list holds the Shift-JIS bytes and the model shows the decoded text; a commit
        // must change both.
        QCOMPARE(run.view().List().GetText(1), SJ("apple 林檎"));
        QCOMPARE(list->model()->index(1, 0).data().toString(), ToQt(u8"apple 林檎"));
        QVERIFY(!run.view().IsEditing());
        QVERIFY(run.view().GetDictionary().IsModified());
        QCOMPARE(run.desktop->script.boxes.back().text, SJ("修正しました"));
        // A character Shift-JIS cannot hold is refused and the line stays as it was.
        QTest::keyClick(list, Qt::Key_F2);
        // F2 has just loaded the corrected line into the box, so finding that same text there
        // shows that the commit was dropped.
        Commit(box, QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(box->text(), ToQt(u8"apple 林檎"));
        run.desktop->script.answers = {Answer::no}; // not saved at the close
        run.Close();
    }

    // The marks add up in front of the line: F6 turns "dog 犬" into "+ dog 犬", and F5 then puts its
    // asterisk before the plus, giving "*+ dog 犬". F6 leaves the selection on row 2, which is why
    // F5 can follow without another click.
    void f5AndF6MarkTheSelectedLine() {
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QTest::keyClick(list, Qt::Key_F6);
        QCOMPARE(run.view().List().GetText(2), SJ("+ dog 犬"));
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(run.view().List().GetText(2), SJ("*+ dog 犬"));
        QCOMPARE(list->currentIndex().row(), 3); // F5 moves down
        QCOMPARE(list->model()->index(2, 0).data().toString(), ToQt(u8"*+ dog 犬"));
        run.desktop->script.answers = {Answer::no};
        run.Close();
    }

    // The F2 prompt takes no keys: what the learner types goes into the box, and Esc brings back
    // what the box showed before, with the line as it was and nothing asked.
    void f2TypeAndEscLeaveTheLineAsItWas() {
        AppRun run(*m_dir);
        auto *box = run.window().ViewWidget().DrillBox();
        auto *list = run.window().ViewWidget().List();
        // Return starts the practice and fills the box. The text must not be empty, or Esc
        // restoring it could not be told from Esc clearing the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString shown = box->text();
        QVERIFY(!shown.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        // Drops the boxes recorded so far, so that an empty record below covers the edit alone.
        run.desktop->script.ClearBoxes();
        QTest::keyClick(list, Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), box);
        // End removes any selection and puts the cursor last, so "gy" is added to the line: "dog
        // 犬gy".
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), "gy");
        QCOMPARE(box->text(), ToQt(u8"dog 犬gy"));
        // The help label shows the state of the edit: it begins with the request to correct while
        // F2 is active and must lose it after Esc.
        auto *help = qobject_cast<QLabel *>(run.widget(Control::helpLabel));
        QVERIFY(help->text().startsWith(ToQt(u8"修正してください")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(box->text(), shown);
        QVERIFY(!run.view().IsEditing());
        QVERIFY(!help->text().startsWith(ToQt(u8"修正してください")));
        QCOMPARE(run.view().List().GetText(2), SJ("dog 犬"));
        QCOMPARE(list->model()->index(2, 0).data().toString(), ToQt(u8"dog 犬"));
        QVERIFY(!run.view().GetDictionary().IsModified());
        QVERIFY(run.desktop->script.boxes.empty());
        run.Close();
        // Close copies the record after the window has closed, so this also proves that no
        // question about saving came up.
        QVERIFY(run.boxes.empty());
    }

    // Ctrl+Z takes back a mark, an F2 commit and a mark-all in turn, back to the loaded lines, and
    // the close then asks nothing; Ctrl+Y and Ctrl+Shift+Z make them again.
    void ctrlZUndoesEveryChangeBackToTheLoadedFile() {
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        auto *box = run.window().ViewWidget().DrillBox();
        // Kept to compare the whole list after the undos, not just the rows that were touched.
        const std::vector<std::string> loaded = run.view().List().Items();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QTest::keyClick(list, Qt::Key_F5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        QTest::keyClick(list, Qt::Key_F2);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "s");
        QTest::keyClick(box, Qt::Key_Return);
        // Row 2 already has its asterisk from F5 and must not get a second one, while row 1 gets
        // its first.
        run.window().RunCommand(Command::markAll);
        const std::vector<std::string> changed = run.view().List().Items();
        QCOMPARE(changed[1], SJ("* apple りんごs"));
        QCOMPARE(changed[2], SJ("* dog 犬"));
        // Three changes need three undos. The dictionary must still count as modified before each
        // one, and as unmodified after the last.
        for (int k = 0; k < 3; ++k) {
            QVERIFY(run.view().GetDictionary().IsModified());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(run.view().List().Items(), loaded);
        QCOMPARE(list->model()->index(2, 0).data().toString(), ToQt(u8"dog 犬"));
        QVERIFY(!run.view().GetDictionary().IsModified());
        // Two redos bring back the F5 mark and the F2 commit but not the mark-all, so row 1 reads
        // "apple りんごs" without an asterisk.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(run.view().List().GetText(1), SJ("apple りんごs"));
        QVERIFY(run.view().GetDictionary().IsModified());
        // The menu action has to undo just as the key does; two steps take back the two redone
        // changes.
        run.window().Action(Command::undo)->trigger();
        run.window().Action(Command::undo)->trigger();
        QCOMPARE(run.view().List().Items(), loaded);
        run.desktop->script.ClearBoxes();
        run.Close();
        QVERIFY(run.boxes.empty());
    }

    void ctrlFFindsWithTheRealSearchDialog() {
        AppRun run(*m_dir);
        run.desktop->realSearchDialog = true;
        bool checkBoxWasUnchecked = false;
        // Runs inside the dialog's event loop, while the key click that opened it is still
        // waiting. Return confirms the dialog from within, which lets that click come back.
        ModalCheck find([&](QWidget *dialog) {
            auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("text"));
            auto *matchCase = dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"));
            QVERIFY(text && matchCase);
            checkBoxWasUnchecked = !matchCase->isChecked();
            QCOMPARE(text->maxLength(), 100);
            Commit(text, ToQt(u8"犬"));
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(!dialog->isVisible()); // Enter confirmed the dialog
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find.Passed());
        QVERIFY(checkBoxWasUnchecked);
        QCOMPARE(run.view().GetSearch().Text(), SJ("犬"));
        // 犬 stands in rows 2 and 3. The dialog finds row 2, F3 goes on to row 3, and Shift+F3
        // comes back to row 2.
        QCOMPARE(run.view().List().Selected(), 2);
        auto *list = run.window().ViewWidget().List();
        QCOMPARE(run.view().Controls().GetFocusId(), ControlId(Control::dictionaryList));
        QTRY_COMPARE(QApplication::focusWidget(), list); // once the main window is active again
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(run.view().List().Selected(), 3);
        QTest::keyClick(list, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(run.view().List().Selected(), 2);
        // Esc cancels and changes nothing.
        ModalCheck cancel([](QWidget *dialog) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible()); // Esc closed the dialog
        });
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(cancel.Passed());
        QCOMPARE(run.view().GetSearch().Text(), SJ("犬"));
        run.Close();
    }

    // Ctrl+O's dialog offers only files that exist: a typed name of nothing is not taken.
    void ctrlOTakesOnlyAnExistingFile() {
        AppRun run(*m_dir);
        run.desktop->realDialogs = true;
        // This check leaves the dialog open on purpose: ModalCheck rejects it afterwards, so the
        // command ends without a file and the list keeps its four lines.
        ModalCheck open([](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        });
        run.window().Action(Command::chooseDictionary)->trigger();
        QVERIFY(open.Passed());
        run.desktop->realDialogs = false;
        QCOMPARE(run.view().List().GetCount(), 4);
        run.Close();
    }

    void rangeMarkWithTheRealNumberPrompt() {
        AppRun run(*m_dir);
        run.desktop->realNumberPrompt = true;
        // The command asks three times in a row, and each run of the check types the next of
        // these. Lines are numbered from 1, so 2 and 3 stand for rows 1 and 2, which get the
        // asterisk.
        const QString answers[] = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
        int answered = 0;
        ModalCheck answerNext([&](QWidget *dialog) {
            auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("number"));
            QVERIFY(number);
            QVERIFY(number->text().isEmpty());
            QTest::keyClicks(number, answers[answered]);
            // The next box opens as soon as this one closes.
            if (answered + 1 < 3)
                answerNext.Arm();
            QTest::keyClick(number, Qt::Key_Return);
            QVERIFY(!dialog->isVisible()); // the number was taken
            // Counted after the box has taken its number. The command cannot open the next box
            // until this check returns, so the next run picks the right answer.
            ++answered;
        });
        run.window().Action(Command::markRange)->trigger();
        // Passed() speaks for the last run, so the count is what proves that all three boxes came
        // up.
        QCOMPARE(answered, 3);
        QVERIFY(answerNext.Passed());
        QCOMPARE(run.view().List().GetText(1), SJ("* apple りんご"));
        QCOMPARE(run.view().List().GetText(2), SJ("* dog 犬"));
        QCOMPARE(run.view().List().GetText(3), SJ("  The dog runs. 犬が走る。")); // kind 1: words only
        run.desktop->script.answers = {Answer::no};
        run.Close();
    }

    // A UTF-8 dictionary shows its own characters, and F2 and the search take any character.
    void utf8DictionaryTakesAnyCharacter() {
        // Overwrites the dictionary made by init(), which works because the program has not
        // started yet. These strings do not go through SJ(), so the file holds UTF-8.
        PrepareStartDirectory(*m_dir, {"~~~ Français", "café 喫茶店", "été 夏"});
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        QCOMPARE(list->model()->index(1, 0).data().toString(), ToQt(u8"café 喫茶店"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto *box = run.window().ViewWidget().DrillBox();
        // The practice shows the part before the Japanese, with the space that separates them.
        QCOMPARE(box->text(), ToQt(u8"café "));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QTest::keyClick(list, Qt::Key_F2);
        QCOMPARE(box->text(), ToQt(u8"été 夏"));
        run.desktop->script.boxes.clear();
        box->selectAll();
        // The emoji is the character the Shift-JIS dictionary refuses in the F2 test above; here
        // it has to go through.
        Commit(box, QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 夏")); // été 😀 夏
        QVERIFY(run.desktop->script.boxes.empty());                              // nothing refused
        QTest::keyClick(box, Qt::Key_Return);
        // The stored line is compared as UTF-8 bytes, since the list keeps the encoding of its
        // dictionary.
        QCOMPARE(run.view().List().GetText(2), std::string("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 夏"));
        QCOMPARE(list->model()->index(2, 0).data().toString(),
                 QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 夏"));

        run.desktop->realSearchDialog = true;
        ModalCheck find([&](QWidget *dialog) {
            auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("text"));
            QVERIFY(text);
            // Capitals on purpose: with the case box left alone, CAFÉ must find "café" in row 1,
            // so the accented letter has to match across case as well.
            Commit(text, ToQt(u8"CAFÉ"));
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(!dialog->isVisible()); // taken: no character was refused
        });
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find.Passed());
        // The search text is kept as typed, in UTF-8 and still in capitals, although the match
        // ignores case.
        QCOMPARE(run.view().GetSearch().Text(), std::string("CAF\xC3\x89"));
        QCOMPARE(run.view().List().Selected(), 1);
        run.desktop->script.answers = {Answer::no};
        run.Close();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

QTEST_MAIN(DictionaryTest)
#include "DictionaryTest.moc"
