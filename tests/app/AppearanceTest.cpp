/*
 * Starts the whole program offscreen and checks its looks on the real widgets: the about box, the
 * colours, the fonts, and the geometry of the drill box and the list. Each test makes an AppRun in
 * its own temporary directory. Where a command opens a dialog, the answer is scripted, or a check
 * armed, before the command is triggered, because the command does not come back until the dialog
 * is done. Close then ends the run while the directory still exists.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include "AppFixture.h"
#include "app/AboutDialog.h"
#include "app/QtText.h"

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }
    void init() { m_dir = std::make_unique<TempDir>(); }
    void cleanup() { m_dir.reset(); }

    void aboutBoxShowsTheVersionWithItsPadding() {
        QCOMPARE(AboutDialog::VersionText(125), QStringLiteral("Version:   1.25"));
        AppRun run(*m_dir);
        // The box opens from the menu; the check closes it once it is up.
        QString version;
        int titlePixels = 0;
        // The text and the size are copied out, because the labels need not outlive the command
        // that shows the box.
        ModalCheck read([&](QWidget *modal) {
            auto *box = qobject_cast<AboutDialog *>(modal);
            QVERIFY(box);
            auto *versionLabel = box->findChild<QLabel *>(QStringLiteral("control1027"));
            auto *titleLabel = box->findChild<QLabel *>(QStringLiteral("control1011"));
            QVERIFY(versionLabel && titleLabel);
            version = versionLabel->text();
            titlePixels = titleLabel->font().pixelSize();
            box->accept();
        });
        // trigger() returns after the box has closed, so Passed() and the copied values are final
        // below.
        run.window().Action(Command::about)->trigger();
        QVERIFY(read.Passed());
        QCOMPARE(version, QStringLiteral("Version:   1.25"));
        QCOMPARE(titlePixels, 24);
        run.Close();
    }

    void chosenColoursAreOnTheWidgetsAtOnce() {
        AppRun run(*m_dir);
        // The answers are used in order: the first goes to the background command, the second to
        // the text command.
        run.desktop->script.colorAnswers = {MakeRgb(20, 30, 40), MakeRgb(230, 220, 200)};
        run.window().Action(Command::listBackColor)->trigger();
        run.window().Action(Command::listTextColor)->trigger();
        const QPalette p = run.widget(Control::dictionaryList)->palette();
        QCOMPARE(p.color(QPalette::Base), QColor(20, 30, 40));
        QCOMPARE(p.color(QPalette::Text), QColor(230, 220, 200));
        // The current-dictionary field keeps the form's colours.
        QVERIFY(run.widget(Control::dictionaryField)->palette().color(QPalette::Base) != QColor(20, 30, 40));
        run.Close();
    }

    void theProgramsPaletteLastsForTheRunOnly() {
        // Read before the run starts, since the start replaces the application's palette. The
        // inner block ends the run before the last comparison.
        const QColor before = QApplication::palette().color(QPalette::Base);
        {
            AppRun run(*m_dir);
            QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(240, 240, 240));
            // The box and the list keep the window colour found at start.
            QCOMPARE(run.widget(Control::drillBox)->palette().color(QPalette::Base), before);
            run.Close();
        }
        QCOMPARE(QApplication::palette().color(QPalette::Base), before);
    }

    void fontChoiceReachesTheDrillBox() {
        AppRun run(*m_dir);
        // The dialog opens on the box's font; the user changes its size, weight and face.
        QVERIFY(run.view().DrillBox().HasFont());
        FontSpec chosen = run.view().DrillBox().GetFont();
        // A negative height gives the character size in pixels, so -30 has to arrive as pixelSize
        // 30. Weight 700 is QFont::Bold.
        chosen.height = -30;
        chosen.weight = 700;
        chosen.faceName = "IPAGothic";
        run.desktop->script.fontAnswers = {chosen};
        run.window().Action(Command::boxFont)->trigger();
        const QFont f = run.widget(Control::drillBox)->font();
        QCOMPARE(f.pixelSize(), 30);
        QCOMPARE(f.weight(), QFont::Bold);
        QCOMPARE(f.family(), QStringLiteral("IPAGothic"));
        run.Close();
    }

    // The box and the list are tall enough for their fonts' lines: with the default fonts they
    // keep the default geometry; a large box font makes the box taller and the list shorter.
    void largeFontsShowWhole_data() {
        // Sizes are in pixels: 36 points at 96 dots per inch are 36 * 96 / 72 = 48.
        QTest::addColumn<int>("boxPixels"); // 0: the default font
        QTest::addColumn<int>("listPixels");
        QTest::newRow("default fonts") << 0 << 0;
        QTest::newRow("36-point box") << 48 << 0;
        QTest::newRow("36-point box and list") << 48 << 48;
        QTest::newRow("small box, large list") << 10 << 60;
    }
    void largeFontsShowWhole() {
        QFETCH(int, boxPixels);
        QFETCH(int, listPixels);
        PrepareStartDirectory(*m_dir, {"jolly yak " + SJ("陽気なヤク"), " joy " + SJ("喜び")});
        AppRun run(*m_dir);
        run.window().showNormal();
        run.window().resize(900, 650);
        // Showing and resizing reach the widgets through events, so the event loop runs before
        // anything is measured.
        QTest::qWait(20);
        FontSpec chosen = run.view().DrillBox().GetFont();
        chosen.faceName = "IPAGothic";
        for (const auto &[pixels, command] :
             {std::pair{boxPixels, Command::boxFont}, std::pair{listPixels, Command::listFont}}) {
            // A zero skips the command, so that control keeps its default font.
            if (pixels == 0)
                continue;
            chosen.height = -pixels;
            run.desktop->script.fontAnswers = {chosen};
            run.window().Action(command)->trigger();
        }
        QTest::qWait(20);
        const QWidget *view = &run.window().ViewWidget();
        const int cx = view->width(), cy = view->height();
        const int H = run.view().GetLayout().GetMeasures().helpLabelHeight;

        auto *box = qobject_cast<QLineEdit *>(run.widget(Control::drillBox));
        QVERIFY(box);
        if (boxPixels)
            QCOMPARE(box->font().pixelSize(), boxPixels);
        // The part of the box its text is drawn in, as the line edit itself finds it.
        QStyleOptionFrame opt;
        // Builds the option with the frame width and sunken state of a framed line edit, so the
        // style returns the area left for text, which is smaller than the widget.
        opt.initFrom(box);
        opt.rect = box->contentsRect();
        opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
        opt.state |= QStyle::State_Sunken;
        const QRect text = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, box)
                               .marginsRemoved(box->textMargins());
        const QFontMetrics boxMetrics(box->font());
        QVERIFY2(text.height() >= boxMetrics.ascent() + boxMetrics.descent(),
                 qPrintable(QStringLiteral("%1 < %2").arg(text.height()).arg(boxMetrics.height())));
        // The default box is 50 high, so growth is what the font added. The field (from 55) and
        // the list (from 80) move down by it, and the list loses it in height: 80 + growth + cy -
        // H - 90 - growth = cy - H - 10, a bottom edge that does not depend on the font.
        const int growth = box->height() - 50;
        // Sizes 0 and 10 come here and must leave the box exactly as it was; 48 has to make it
        // grow.
        if (boxPixels <= 18)
            QCOMPARE(box->geometry(), QRect(5, 5, cx - 10, 50));
        else
            QVERIFY(growth > 0);
        // Below the box everything keeps its distance; the list ends where it did.
        QCOMPARE(run.widget(Control::dictionaryField)->geometry().top(), 55 + growth);
        QCOMPARE(run.widget(Control::dictionaryList)->geometry(),
                 QRect(5, 80 + growth, cx - 10, cy - H - 90 - growth));

        auto *list = qobject_cast<QListView *>(run.widget(Control::dictionaryList));
        QVERIFY(list && list->model()->rowCount() == 2);
        if (listPixels)
            QCOMPARE(list->font().pixelSize(), listPixels);
        // A row lower than the font's line height would cut its text, so the rows must have
        // followed the new font too.
        const QFontMetrics listMetrics(list->font());
        for (int row = 0; row < 2; ++row)
            QVERIFY2(list->visualRect(list->model()->index(row, 0)).height() >= listMetrics.height(),
                     qPrintable(QString::number(row)));
        run.Close();
    }

private:
    // Replaced for each test, so no settings or dictionary carry over from the one before.
    std::unique_ptr<TempDir> m_dir;
};

QTEST_MAIN(AppearanceTest)
#include "AppearanceTest.moc"
