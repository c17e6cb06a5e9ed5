#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "AppFixture.h"
#include "app/AboutDialog.h"
#include "app/Dialogs.h"
#include "app/PracticeCalendarWindow.h"
#include "app/QtText.h"
#include "settings/Settings.h"

namespace {
// The texts of a window's labels that would be read as markup; a label shows its text as it
// is only in plain text.
QStringList LabelsNotPlain(const QWidget *window) {
    QStringList found;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
            found << label->text();
    }
    return found;
}
} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }
    void init() { m_dir.Make(); }
    void cleanup() { m_dir.Remove(); }

    // The range marks open the box three times; none of these modes has a title, and the title
    // bar stays blank instead of showing the application's name.
    void numberPromptOfTheRangeMarksHasABlankTitle() {
        PrepareStartDirectory(*m_dir, {"apple " + SJ("りんご"), "dog " + SJ("犬")});
        AppRun run(*m_dir);
        run.desktop->realNumberPrompt = true;
        const QString answers[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")};
        QStringList titles, windowTitles, labels, notPlain;
        int answered = 0;
        ModalCheck answerNext([&](QWidget *dialog) {
            QVERIFY(qobject_cast<NumberPromptDialog *>(dialog));
            titles << dialog->windowTitle();
            QVERIFY(dialog->windowHandle());
            windowTitles << dialog->windowHandle()->title();
            for (int i = 1; i <= 3; ++i)
                labels << dialog->findChild<QLabel *>(QStringLiteral("label%1").arg(i))->text();
            notPlain << LabelsNotPlain(dialog);
            auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("number"));
            QVERIFY(number);
            QTest::keyClicks(number, answers[answered]);
            if (answered + 1 < 3)
                answerNext.Arm();
            QTest::keyClick(number, Qt::Key_Return);
            ++answered;
        });
        run.window().Action(Command::markRange)->trigger();
        QCOMPARE(answered, 3);
        QVERIFY(answerNext.Passed());
        const QStringList blank = {" ", " ", " "};
        QCOMPARE(titles, blank);
        QCOMPARE(windowTitles, blank);
        QCOMPARE(labels,
                 (QStringList{"", ToQt(u8"最初 の行の入力"), "", "", ToQt(u8"最後 の行の入力"), "",
                              ToQt(u8"0: 単語と例文の両方"), ToQt(u8"1: 単語のみ"), ToQt(u8"2: 例文のみ")}));
        QCOMPARE(notPlain, QStringList());
        QCOMPARE(run.view().List().GetText(0), "* apple " + SJ("りんご"));
        QCOMPARE(run.view().List().GetText(1), "* dog " + SJ("犬"));
        run.desktop->script.answers = {Answer::no};
        run.Close();
    }

    // A mode with a title of its own shows it.
    void numberPromptOfACountModeShowsItsTitle() {
        ScriptedDesktop desktop;
        NumberPrompt box(desktop);
        box.SetMode(InputMode::count1);
        NumberPromptDialog dialog(box, desktop, nullptr);
        dialog.winId();
        QCOMPARE(dialog.windowTitle(), ToQt(u8"カウントの修正"));
        QCOMPARE(dialog.windowHandle()->title(), ToQt(u8"カウントの修正"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label2"))->text(), ToQt(u8"西暦の日付６桁"));
    }

    // The font dialog offers no effects: neither underline nor strike-out is there to be chosen,
    // and the font chosen reaches the drill box.
    void fontDialogOffersNoEffects() {
        AppRun run(*m_dir);
        run.desktop->realDialogs = true;
        QString chosenFamily;
        ModalCheck choose([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFontDialog *>(modal);
            QVERIFY(dialog);
            const auto boxes = dialog->findChildren<QCheckBox *>();
            QVERIFY(!boxes.isEmpty()); // Qt's own dialog, whose effects are there but hidden
            for (const QCheckBox *box : boxes)
                QVERIFY2(!box->isVisibleTo(dialog), qPrintable(box->text()));
            QVERIFY(!dialog->currentFont().underline() && !dialog->currentFont().strikeOut());
            int lists = 0;
            for (const QListView *list : dialog->findChildren<QListView *>())
                lists += list->isVisibleTo(dialog) ? 1 : 0;
            QCOMPARE(lists, 3); // family, style and size stay offered
            chosenFamily = dialog->currentFont().family();
            dialog->accept();
        });
        run.window().Action(Command::boxFont)->trigger();
        QVERIFY(choose.Passed());
        run.desktop->realDialogs = false;
        QCOMPARE(ToQt(run.view().DrillBox().GetFont().faceName), chosenFamily);
        QCOMPARE(run.widget(Control::drillBox)->font().family(), chosenFamily);
        run.Close();
    }

    // With the effects hidden the sample still shows: visible, high enough for a line of the
    // font, in the face and size the learner has chosen so far, and it follows a new choice.
    void fontDialogShowsItsSample() {
        AppRun run(*m_dir);
        run.desktop->realDialogs = true;
        ModalCheck look([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFontDialog *>(modal);
            QVERIFY(dialog);
            QLineEdit *sample = nullptr;
            for (const QGroupBox *group : dialog->findChildren<QGroupBox *>())
                if (group->findChildren<QCheckBox *>().isEmpty() &&
                    group->findChildren<QLineEdit *>().size() == 1)
                    sample = group->findChild<QLineEdit *>();
            QVERIFY(sample);
            // First as it opens, on the box's font (18 pixels), then after two choices.
            QFont opening(QFontInfo(run.widget(Control::drillBox)->font()).family());
            opening.setPointSize(qRound(18 * 72.0 / dialog->screen()->logicalDotsPerInchY()));
            const QFont choices[] = {opening, QFont(QStringLiteral("Noto Sans CJK JP"), 24),
                                     QFont(QStringLiteral("IPAGothic"), 9)};
            for (const QFont &choice : choices) {
                if (&choice != &choices[0])
                    dialog->setCurrentFont(choice);
                QApplication::processEvents();
                const QString what = choice.family() + QStringLiteral(" %1").arg(choice.pointSizeF());
                QVERIFY2(sample->isVisibleTo(dialog), qPrintable(what));
                QVERIFY2(sample->height() >= QFontMetrics(sample->font()).height(), qPrintable(what));
                QVERIFY2(dialog->rect().contains(QRect(sample->mapTo(dialog, QPoint(0, 0)), sample->size())),
                         qPrintable(what));
                QCOMPARE(sample->font().family(), choice.family());
                QCOMPARE(sample->font().pointSizeF(), choice.pointSizeF());
                QVERIFY(sample->text().contains(ToQt(u8"あ")) &&
                        sample->text().contains(QStringLiteral("Yy")));
            }
            dialog->reject();
        });
        run.window().Action(Command::boxFont)->trigger();
        QVERIFY(look.Passed());
        run.desktop->realDialogs = false;
        run.Close();
    }

    // After the about box the main window has the keyboard again: Alt+F opens the file menu.
    void aboutBoxGivesTheKeyboardBack() {
        AppRun run(*m_dir);
        QVERIFY(run.active);
        ModalCheck close([](QWidget *modal) {
            QVERIFY(qobject_cast<AboutDialog *>(modal));
            static_cast<QDialog *>(modal)->accept();
        });
        run.window().Action(Command::about)->trigger();
        QVERIFY(close.Passed());
        QTRY_COMPARE(QApplication::activeWindow(), &run.window());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == &run.window());
        QTest::keyClick(focus, Qt::Key_F, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), ToQt(u8"ﾌｧｲﾙ(&F)"));
        menu->close();
        run.Close();
    }

    // Message boxes show a path or a line as it is: "<h1>x" is no heading, "&amp;" no ampersand.
    void messageBoxesShowTheirTextAsItIs_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("folder named like a tag") << QStringLiteral("/home/a/<h1>x/dict.txt");
        QTest::newRow("markup") << QStringLiteral("<b>bold</b> <br> <i>x</i>");
        QTest::newRow("entity") << QStringLiteral("a &amp; b < c > d");
    }
    void messageBoxesShowTheirTextAsItIs() {
        QFETCH(QString, text);
        AppRun run(*m_dir);
        run.desktop->realDialogs = true;
        QString shown;
        ModalCheck read([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            shown = label->text();
            box->accept();
        });
        QCOMPARE(ShowMessage(*run.desktop, FromQt(text).value()), Answer::ok);
        QVERIFY(read.Passed());
        QCOMPARE(shown, text);
        run.desktop->realDialogs = false;
        run.Close();
    }

    // The labels of the about box, the search dialog and the practice calendar are plain text.
    // The window icon is the installed pictures, pixel for pixel, at each of their sizes.
    void windowIconIsTheInstalledPictures() {
        const QIcon icon = QApplication::windowIcon();
        for (int size : {16, 32, 48, 64, 128}) {
            const QImage picture(
                QStringLiteral(POCOPOCO_SOURCE_DIR "/resources/icons/pocopoco-%1.png").arg(size));
            QVERIFY2(!picture.isNull(), qPrintable(QString::number(size)));
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            QCOMPARE(icon.pixmap(QSize(size, size)).toImage(), QPixmap::fromImage(picture).toImage());
        }
    }

    void dialogLabelsArePlainText() {
        PrepareStartDirectory(*m_dir, {"one " + SJ("一")});
        AppRun run(*m_dir);
        run.desktop->realSearchDialog = true;
        struct Case {
            Command command;
            const char *window;
        } cases[] = {{Command::about, "aboutBox"},
                     {Command::findMenu, "searchDialog"},
                     {Command::showPracticeCalendar, "practiceCalendar"}};
        for (const Case &c : cases) {
            QString name;
            int labels = 0;
            QStringList notPlain;
            ModalCheck read([&](QWidget *modal) {
                name = modal->objectName();
                labels = int(modal->findChildren<QLabel *>().size());
                notPlain = LabelsNotPlain(modal);
            });
            run.window().Action(c.command)->trigger();
            QVERIFY(read.Passed());
            QCOMPARE(name, QString::fromLatin1(c.window));
            QVERIFY(labels > 0);
            QCOMPARE(notPlain, QStringList());
        }
        // The view's own labels: the status, line and help labels and the field caption.
        QVERIFY(run.window().ViewWidget().findChildren<QLabel *>().size() >= 4);
        QCOMPARE(LabelsNotPlain(&run.window().ViewWidget()), QStringList());
        run.Close();
    }

private:
    TestStartFolder m_dir;
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
