/*
 * Starts the whole program in a temporary directory, sends it keys, clicks and menu triggers, and
 * compares the widgets, the view's state and the bytes of Pocopoco.dat with what is expected. Most
 * tests prepare files first, construct an AppRun on that directory, act, and finish with Close.
 * The placement tests read the settings file again after Close, because what they check is what
 * closing stores. The key table test calls its function directly and needs no window.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "AppFixture.h"
#include "app/MenuTable.h"
#include "app/QtText.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "view/Frame.h"

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, when QTEST_MAIN has already constructed the application
    // object.
    void initTestCase() { Application::SetupQt(); }

    // Runs before each test, so a settings file stored by one test cannot decide how the window of
    // the next one opens.
    void init() { m_dir.Make(); }
    // Runs after a failed test too: a failing QCOMPARE returns from the test, which destroys its
    // local AppRun before the directory is removed.
    void cleanup() { m_dir.Remove(); }

    // Flattens the menu bar into one list, each top title followed by its own entries and "-" for
    // a separator. An entry that is moved, renamed, added or dropped therefore fails the
    // comparison.
    void menusHoldTheirTextsInOrder() {
        AppRun run(*m_dir);
        QStringList seen;
        for (QAction *top : run.window().menuBar()->actions()) {
            seen << top->text();
            // A top entry without a menu adds just its own text.
            if (QMenu *menu = top->menu()) {
                for (QAction *a : menu->actions())
                    seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
            }
        }
        // The texts are compared whole, including mnemonics and the key after the tab. The entry
        // for the current dictionary has its key after two spaces instead of a tab, and that is
        // expected here as well.
        const QStringList expected = {
            ToQt(u8"ﾌｧｲﾙ(&F)"),
            ToQt(u8"辞書ファイルの選択く(&O)...\tCtrl+O"),
            "-",
            ToQt(u8"現在の辞書ファイルを表示  Ctrl+D"),
            ToQt(u8"練習ファイルの表示"),
            "-",
            ToQt(u8"リストのクリア"),
            ToQt(u8"マニュアルの表示"),
            "-",
            ToQt(u8"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"),
            ToQt(u8"表示(&D)"),
            ToQt(u8"ボックスの文字色"),
            ToQt(u8"ボックスの背景色"),
            ToQt(u8"ボックスのフォント"),
            "-",
            ToQt(u8"リストの文字色"),
            ToQt(u8"リストの背景色"),
            ToQt(u8"リストのフォント"),
            "-",
            ToQt(u8"文字・背景色の初期化"),
            "-",
            ToQt(u8"外国語を読み上げる\tF7"),
            ToQt(u8"外国語を自動で読み上げる"),
            ToQt(u8"読み上げの言語と速さ..."),
            ToQt(u8"* アスタリスク(&A)"),
            ToQt(u8"元に戻す\tCtrl+Z"),
            ToQt(u8"やり直し\tCtrl+Y"),
            "-",
            ToQt(u8"外国語単語に * をつける"),
            ToQt(u8"外国語単語の * をはずす"),
            ToQt(u8"外国語例文に * をつける"),
            ToQt(u8"外国語例文の * をはずす"),
            "-",
            ToQt(u8"行を指定して * をつける..."),
            ToQt(u8"行を指定して * をはずす..."),
            "-",
            ToQt(u8"すべてに * をつける"),
            ToQt(u8"すべての * をはずす"),
            ToQt(u8"検索(&S)"),
            ToQt(u8"Enter 回数の表示(&E)"),
            ToQt(u8"練習カレンダー(&C)"),
            ToQt(u8"復習(&R)"),
            ToQt(u8"今日の復習\tCtrl+R"),
            ToQt(u8"まちがえた問題を練習\tCtrl+M"),
            ToQt(u8"1日に新しく覚える数..."),
            "-",
            ToQt(u8"○ 覚えていた（次へ）\tEnter"),
            ToQt(u8"× まちがえた（次へ）\tBackspace, 1"),
            "-",
            ToQt(u8"答えを隠す（赤シート）"),
            ToQt(u8"自己採点する"),
            ToQt(u8"ﾍﾙﾌﾟ(&H)"),
            ToQt(u8"マニュアルの表示"),
            "-",
            ToQt(u8"Pocopoco のﾊﾞｰｼﾞｮﾝ情報(&A)..."),
        };
        QCOMPARE(seen, expected);
        // The action is looked up by object name, which the comparison of texts does not cover.
        QVERIFY(run.window().findChild<QAction *>(QStringLiteral("action_showPracticeFile")));
        run.Close();
    }

    // The help menu's manual is the file menu's command.
    void helpMenuShowsTheManual() {
        AppRun run(*m_dir);
        // The file is written after the start, so the lines can appear in the list only if the
        // command reads the file when it is triggered.
        WriteBytes(m_dir->File("Readme.txt"), CrLfLines({"manual", "text"}));
        const QList<QAction *> tops = run.window().menuBar()->actions();
        // The help menu is taken by position, as the last one of the bar, and the manual as its
        // first entry.
        QMenu *help = tops.back()->menu();
        QVERIFY(help);
        QCOMPARE(help->actions().front()->text(), ToQt(u8"マニュアルの表示"));
        help->actions().front()->trigger();
        QCOMPARE(run.view().GetDictionary().Content(), ListContent::manual);
        QCOMPARE(run.view().List().Items(), (std::vector<std::string>{"manual", "text"}));
        run.Close();
    }

    void titleIsThePrefixAndTheDate() {
        AppRun run(*m_dir);
        const QString title = run.window().windowTitle();
        // The date is the one the test run works with, not the machine's. FromQt gives an
        // optional, and value() throws if the title could not be converted.
        QCOMPARE(FromQt(title).value(), frame::Title({2024, 1, 5}));
        QVERIFY(title.endsWith(ToQt(u8"2024年 1月 5日")));
        // The size is in bytes. The prefix takes 55; the date takes 4 for the year, 2 for each of
        // the three kanji and 2 for each space-padded number: 4 + 6 + 4 = 14.
        QCOMPARE(FromQt(title)->size(), std::size_t(55 + 14));
        run.Close();
    }

    void firstStartCreatesTheSettingsFileAndShowsAnEmptyList() {
        AppRun run(*m_dir);
        // Read before Close, so this proves that the start itself writes the file, not the
        // closing.
        const std::string bytes = ReadBytes(m_dir->File("Pocopoco.dat"));
        QCOMPARE(bytes.size(), std::size_t(1000));
        // The length 4 is given because the string holds zero bytes; without it the string would
        // end after the first byte.
        QCOMPARE(bytes.substr(100, 4), std::string("\x7D\0\0\0", 4));
        QCOMPARE(run.window().ViewWidget().List()->model()->rowCount(), 0);
        // With no placement stored yet, the window opens maximized.
        QVERIFY(run.window().isMaximized() || run.window().windowState() & Qt::WindowMaximized);
        run.Close();
    }

    void startShowsTheStoredDictionaryReadably() {
        // The second line begins with two spaces, which must reach the list unchanged.
        PrepareStartDirectory(*m_dir, {SJ("apple りんご"), SJ("  I eat an apple. 私はりんごを食べる。")});
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(0, 0).data().toString(), ToQt(u8"apple りんご"));
        QCOMPARE(list->model()->index(1, 0).data().toString(),
                 ToQt(u8"  I eat an apple. 私はりんごを食べる。"));
        auto *field = static_cast<QLineEdit *>(run.widget(Control::dictionaryField));
        // The field shows the path with one space in front of it.
        QCOMPARE(field->text(), " " + QString::fromStdString(m_dir->File("dict.txt")));
        // The field has the focus after the start, so a key sent to the focus widget arrives there
        // first.
        QCOMPARE(QApplication::focusWidget(), field);
        run.Close();
    }

    void downWithTheFocusInTheListIsTheViewsCommand() {
        std::vector<std::string> lines;
        for (int i = 0; i < 5; ++i)
            lines.push_back("word" + std::to_string(i) + SJ(" 語"));
        PrepareStartDirectory(*m_dir, lines);
        AppRun run(*m_dir);
        auto *list = run.window().ViewWidget().List();
        // The user clicks a line, then presses Down at the last line: the view keeps it there
        // (the list's own key handling would not), and the line label follows.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(3, 0)).center());
        QCOMPARE(run.view().List().Selected(), 3);
        // The click must move the focus as well as the selection, or the Down keys below would not
        // test the list's case.
        QCOMPARE(run.view().Controls().GetFocusId(), ControlId(Control::dictionaryList));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(run.view().List().Selected(), 4);
        // Row 4 is the last of the five, so this second Down must leave the selection where it is.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(run.view().List().Selected(), 4);
        QCOMPARE(list->currentIndex().row(), 4);
        // The label counts from one and pads to three places: row 4 gives "  5".
        QCOMPARE(run.view().Controls().TextOf(Control::lineLabel), "  5" + SJ("行目"));
        // Moving through the list with Down is not practice, so no step is counted.
        QCOMPARE(run.view().Counter().PendingSteps(), 0);
        run.Close();
    }

    // Enter and Down both go forward, from "one " to its answer and on to "two "; Up goes back to
    // the answer of the first line. The focus widget is asked for again before each later key,
    // since a step may move the focus.
    void enterDownAndUpStepThePractice() {
        PrepareStartDirectory(*m_dir, {"one " + SJ("一"), "two " + SJ("二")});
        AppRun run(*m_dir);
        auto *box = run.window().ViewWidget().DrillBox();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("one "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(box->text(), ToQt(u8"一"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("two "));
        QCOMPARE(run.window().ViewWidget().List()->currentIndex().row(), 1);
        QCOMPARE(static_cast<QLabel *>(run.widget(Control::lineLabel))->text(), ToQt(u8"  2行目"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(box->text(), ToQt(u8"一"));
        // Four keys were pressed but three steps are pending, so not every key adds one.
        QCOMPARE(run.view().Counter().PendingSteps(), 3);
        run.Close();
    }

    void closeAtNormalSizeThenStartRestoresThePlace() {
        // Declared outside the block because the first run must be destroyed before the second one
        // starts on the same directory.
        QRect closedAt;
        {
            AppRun run(*m_dir);
            run.window().showNormal();
            run.window().setGeometry(17, 31, 760, 520);
            // Lets the window system's events arrive, so that the geometry read next is the one
            // that takes effect.
            QTest::qWait(20);
            closedAt = run.window().frameGeometry();
            run.Close();
        }
        QVERIFY(settings::ProbePlacement(m_dir->File("Pocopoco.dat")).has_value());
        AppRun again(*m_dir);
        QVERIFY(!again.window().isMaximized());
        const QRect r = again.window().frameGeometry();
        // A placement is converted to and from pixels by way of the maximized size, so each value
        // may differ by one pixel.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(r.left(), closedAt.left()) && near(r.top(), closedAt.top()) &&
                     near(r.width(), closedAt.width()) && near(r.height(), closedAt.height()),
                 qPrintable(QStringLiteral("closed at %1,%2 %3x%4, opened at %5,%6 %7x%8")
                                .arg(closedAt.left())
                                .arg(closedAt.top())
                                .arg(closedAt.width())
                                .arg(closedAt.height())
                                .arg(r.left())
                                .arg(r.top())
                                .arg(r.width())
                                .arg(r.height())));
        again.Close();
    }

    // A stored placement is taken as stored, however small, and stored back unchanged.
    void storedPlacementOpensAsStoredAndIsStoredBackUnchanged() {
        // The directory is fresh, so the file has to be created before one field of it can be
        // written.
        settings::Create(m_dir->File("Pocopoco.dat"));
        const settings::Placement stored{1000, 1000, 5000, 5000};
        settings::WriteField(m_dir->File("Pocopoco.dat"), settings::placement, stored.Encode());
        AppRun run(*m_dir);
        const Size maximized = run.desktop->GetMaximizedSize();
        // The expected window is worked out from the same maximized size that the running program
        // reports.
        const Rect expected = stored.ToWindow(maximized);
        QVERIFY(!run.window().isMaximized());
        QCOMPARE(run.window().frameGeometry(),
                 QRect(expected.left, expected.top, expected.Width(), expected.Height()));
        run.Close();
        // The encoded placement, four values, takes 16 bytes. It is compared with the encoding of
        // the window as opened, which is what closing works from.
        QCOMPARE(ReadBytes(m_dir->File("Pocopoco.dat")).substr(settings::placement.offset, 16),
                 settings::Placement::FromWindow(expected, maximized).Encode());
        // Closes the circle for the width: 5000 turned into pixels and back must give 5000 again.
        QCOMPARE(settings::Placement::FromWindow(expected, maximized).width, stored.width);
    }

    // The window can be made smaller than the form: the controls follow as far as they can.
    void windowHasNoMinimumSize() {
        AppRun run(*m_dir);
        // A first start is maximized, so the window is brought to normal size before it is
        // resized.
        run.window().showNormal();
        for (QSize size : {QSize(300, 200), QSize(100, 60)}) {
            run.window().resize(size);
            QTest::qWait(20);
            QCOMPARE(run.window().size(), size);
            const QWidget *view = &run.window().ViewWidget();
            // The box keeps 5 pixels free on either side even when little is left: in a view 100
            // wide it is 90 wide.
            QCOMPARE(run.widget(Control::drillBox)->geometry().width(), view->width() - 10);
        }
        run.Close();
    }

    // A placement that puts the window wholly off the screen opens it on the screen, at its
    // stored size, and that is what the next close stores.
    void placementOffTheScreenOpensOnIt() {
        settings::Create(m_dir->File("Pocopoco.dat"));
        const settings::Placement stored{-32767, 1000, 5000, 5000};
        // The placement counts as valid although it lies off the screen, so the window is moved by
        // a later step and not because the stored value was rejected.
        QVERIFY(stored.IsValid());
        settings::WriteField(m_dir->File("Pocopoco.dat"), settings::placement, stored.Encode());
        AppRun run(*m_dir);
        const Size maximized = run.desktop->GetMaximizedSize();
        const Rect asStored = stored.ToWindow(maximized);
        const QRect screen = run.window().screen()->availableGeometry();
        const QRect r = run.window().frameGeometry();
        // Only the left edge changes, to that of the screen; top, width and height stay as stored.
        QCOMPARE(r, QRect(screen.left(), asStored.top, asStored.Width(), asStored.Height()));
        QVERIFY(screen.intersects(r));
        run.Close();
        // The right and bottom edges are built as left + width and top + height, because
        // QRect::right() and bottom() are one less than that.
        const std::string bytes =
            ReadBytes(m_dir->File("Pocopoco.dat")).substr(settings::placement.offset, 16);
        QCOMPARE(bytes, settings::Placement::FromWindow(
                            {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, maximized)
                            .Encode());
        QVERIFY(settings::ProbePlacement(m_dir->File("Pocopoco.dat")).has_value());
    }

    void layoutFollowsTwoSizeChanges() {
        AppRun run(*m_dir);
        run.window().showNormal();
        auto &v = run.view();
        const int H = v.GetLayout().GetMeasures().helpLabelHeight;
        // Two sizes, so that a layout computed once and then kept would fail at the second.
        for (QSize size : {QSize(700, 500), QSize(900, 650)}) {
            run.window().resize(size);
            QTest::qWait(20);
            const QWidget *view = &run.window().ViewWidget();
            const int cx = view->width(), cy = view->height();
            QCOMPARE(run.widget(Control::drillBox)->geometry(), QRect(5, 5, cx - 10, 50));
            // The list ends at 80 + cy - H - 90 = cy - H - 10, 5 pixels above the help label. With
            // cy = 600 and H = 100 it runs from 80 to 490 and the label starts at 495.
            QCOMPARE(run.widget(Control::dictionaryList)->geometry(), QRect(5, 80, cx - 10, cy - H - 90));
            QCOMPARE(run.widget(Control::helpLabel)->geometry().top(), cy - H - 5);
            // The field ends 5 pixels before the view's edge; the further 1 is there because
            // QRect::right() names the last pixel inside.
            QCOMPARE(run.widget(Control::dictionaryField)->geometry().right(), cx - 5 - 1);
        }
        run.Close();
    }

    // Without a face that covers Japanese the start says which package gives one, in one box;
    // with any such face it says nothing.
    void missingJapaneseFontIsSaidOnce() {
        const std::string message = SJ("日本語を表示できるフォントが見つかりません。\n\n"
                                       "fonts-ipafont-gothic か fonts-noto-cjk をインストールしてください");
        struct Case {
            QStringList families;
            bool said;
        } cases[] = {{{}, true},
                     {{QStringLiteral("IPAGothic")}, false},
                     {{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")}, false}};
        for (const Case &c : cases) {
            // A new desktop for each case, so the boxes counted belong to that case alone.
            ScriptedDesktop desktop;
            QCOMPARE(WarnIfNoJapaneseFont(desktop, c.families), c.said);
            QCOMPARE(desktop.boxes.size(), std::size_t{c.said ? 1u : 0u});
            // The first box may be looked at only where one is expected; otherwise the list is
            // empty.
            if (c.said) {
                QCOMPARE(desktop.boxes[0].text, message);
                QCOMPARE(desktop.boxes[0].caption, std::string("Pocopoco"));
                QVERIFY(desktop.boxes[0].icon == MessageIcon::exclamation);
                QVERIFY(desktop.boxes[0].buttons == MessageButtons::ok);
            }
        }
        // This machine has Japanese faces: a whole start shows no such box.
        AppRun run(*m_dir);
        run.Close();
        for (const ScriptedDesktop::Box &box : run.boxes)
            QVERIFY(box.text != message);
    }

    void keysOfTheTablesMapToTheirCommands() {
        // An empty command means the key is left to the widgets. Modifiers are part of the match:
        // Shift turns F3 into the search backwards and takes Down out of the table, while the
        // keypad's Enter must work with its own modifier set. Ctrl+D has a command separate from
        // the menu entry's.
        struct Case {
            int key;
            Qt::KeyboardModifiers mods;
            std::optional<Command> command;
        } cases[] = {
            {Qt::Key_Return, Qt::NoModifier, Command::enter},
            {Qt::Key_Enter, Qt::KeypadModifier, Command::enter},
            {Qt::Key_Down, Qt::NoModifier, Command::down},
            {Qt::Key_Up, Qt::NoModifier, Command::up},
            {Qt::Key_F3, Qt::ShiftModifier, Command::findPrevious},
            {Qt::Key_F3, Qt::NoModifier, Command::findNext},
            {Qt::Key_O, Qt::ControlModifier, Command::chooseDictionary},
            {Qt::Key_D, Qt::ControlModifier, Command::showCurrentDictionaryKey},
            {Qt::Key_F10, Qt::NoModifier, Command::relocateCountFile},
            {Qt::Key_Down, Qt::ShiftModifier, std::nullopt},
            {Qt::Key_A, Qt::NoModifier, std::nullopt},
        };
        for (const Case &c : cases)
            QCOMPARE(CommandForKey(c.key, c.mods), c.command);
    }

private:
    // Shared by all tests and, as a member, outlives the AppRun each test holds as a local.
    TestStartFolder m_dir;
};

// The class is defined in a source file, so the moc output has to be included below for its slots
// to be found.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
