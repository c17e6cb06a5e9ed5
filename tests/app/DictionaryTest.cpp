#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "app/QtText.h"

namespace {
// Types text as an input method commits it (QTest::keyClicks handles Latin-1 only).
void Commit(QWidget *w, const QString &text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

// Runs `check` on the modal dialog once it is up.
template <class F> void WhenModal(F check) {
    QTimer::singleShot(0, [check] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        check(w);
    });
}
} // namespace

class DictionaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CPocopocoApp::SetupQt(); }
    void init() {
        m_dir = std::make_unique<TempDir>();
        PrepareStartDirectory(*m_dir, {SJ("~~~ 見出し"), SJ("apple りんご"), SJ("dog 犬"), SJ("  The dog runs. 犬が走る。")});
    }
    void cleanup() { m_dir.reset(); }

    void f2ThenEnterCorrectsTheSelectedLine() {
        AppRun run(*m_dir);
        auto *list = run.frame().ViewWidget().List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QTest::keyClick(list, Qt::Key_F2);
        auto *box = run.frame().ViewWidget().DrillBox();
        QCOMPARE(box->text(), ToQt(u8"apple りんご"));
        QCOMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        Commit(box, ToQt(u8"apple 林檎"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(run.view().m_dictList.GetText(1), SJ("apple 林檎"));
        QCOMPARE(list->model()->index(1, 0).data().toString(), ToQt(u8"apple 林檎"));
        QCOMPARE(run.view().m_editing, 0);
        QCOMPARE(run.view().m_dictModified, 1);
        QCOMPARE(run.desktop->script.boxes.back().text, SJ("修正しました"));
        // A character Shift-JIS cannot hold is refused and the line stays as it was.
        QTest::keyClick(list, Qt::Key_F2);
        Commit(box, QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(box->text(), ToQt(u8"apple 林檎"));
        run.desktop->script.answers = {IDNO}; // not saved at the close
        run.Close();
    }

    void f5AndF6MarkTheSelectedLine() {
        AppRun run(*m_dir);
        auto *list = run.frame().ViewWidget().List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
        QTest::keyClick(list, Qt::Key_F6);
        QCOMPARE(run.view().m_dictList.GetText(2), SJ("+ dog 犬"));
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(run.view().m_dictList.GetText(2), SJ("*+ dog 犬"));
        QCOMPARE(list->currentIndex().row(), 3); // F5 moves down
        QCOMPARE(list->model()->index(2, 0).data().toString(), ToQt(u8"*+ dog 犬"));
        run.desktop->script.answers = {IDNO};
        run.Close();
    }

    void ctrlFFindsWithTheRealSearchDialog() {
        AppRun run(*m_dir);
        run.desktop->realSearchDialog = true;
        bool checkBoxWasUnchecked = false;
        WhenModal([&](QWidget *dialog) {
            auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("text"));
            checkBoxWasUnchecked = !dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"))->isChecked();
            QCOMPARE(text->maxLength(), 100);
            Commit(text, ToQt(u8"犬"));
            QTest::keyClick(text, Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(checkBoxWasUnchecked);
        QCOMPARE(run.view().m_searchText, SJ("犬"));
        QCOMPARE(run.view().m_dictList.GetCurSel(), 2);
        auto *list = run.frame().ViewWidget().List();
        QCOMPARE(run.view().Form().GetFocusId(), int(IDC_DICT_LIST));
        QTRY_COMPARE(QApplication::focusWidget(), list); // once the main window is active again
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(run.view().m_dictList.GetCurSel(), 3);
        QTest::keyClick(list, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(run.view().m_dictList.GetCurSel(), 2);
        // Esc cancels and changes nothing.
        WhenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(run.view().m_searchText, SJ("犬"));
        run.Close();
    }

    void rangeMarkWithTheRealInputBox() {
        AppRun run(*m_dir);
        run.desktop->realInputBox = true;
        const QString answers[] = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
        int opened = 0;
        std::function<void()> answerNext = [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("number"));
            QVERIFY(number->text().isEmpty());
            QTest::keyClicks(number, answers[opened]);
            if (++opened < 3)
                QTimer::singleShot(0, answerNext);
            QTest::keyClick(number, Qt::Key_Return);
        };
        QTimer::singleShot(0, answerNext);
        run.frame().Action(ID_MARK_RANGE)->trigger();
        QCOMPARE(opened, 3);
        QCOMPARE(run.view().m_dictList.GetText(1), SJ("* apple りんご"));
        QCOMPARE(run.view().m_dictList.GetText(2), SJ("* dog 犬"));
        QCOMPARE(run.view().m_dictList.GetText(3), SJ("  The dog runs. 犬が走る。")); // kind 1: words only
        run.desktop->script.answers = {IDNO};
        run.Close();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

QTEST_MAIN(DictionaryTest)
#include "DictionaryTest.moc"
