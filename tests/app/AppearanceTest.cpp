#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "AppFixture.h"
#include "app/AboutDlg.h"
#include "app/QtText.h"

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CPocopocoApp::SetupQt(); }
    void init() { m_dir = std::make_unique<TempDir>(); }
    void cleanup() { m_dir.reset(); }

    void aboutBoxShowsTheVersionWithItsPadding() {
        QCOMPARE(CAboutDlg::VersionText(125), QStringLiteral("Version:   1.25"));
        AppRun run(*m_dir);
        // The box opens from the menu; the check closes it once it is up.
        QString version;
        int titlePixels = 0;
        ModalCheck read([&](QWidget *modal) {
            auto *box = qobject_cast<CAboutDlg *>(modal);
            QVERIFY(box);
            auto *versionLabel = box->findChild<QLabel *>(QStringLiteral("control1027"));
            auto *titleLabel = box->findChild<QLabel *>(QStringLiteral("control1011"));
            QVERIFY(versionLabel && titleLabel);
            version = versionLabel->text();
            titlePixels = titleLabel->font().pixelSize();
            box->accept();
        });
        run.frame().Action(ID_APP_ABOUT)->trigger();
        QVERIFY(read.Passed());
        QCOMPARE(version, QStringLiteral("Version:   1.25"));
        QCOMPARE(titlePixels, 24);
        run.Close();
    }

    void chosenColoursAreOnTheWidgetsAtOnce() {
        AppRun run(*m_dir);
        run.desktop->script.colorAnswers = {RGB(20, 30, 40), RGB(230, 220, 200)};
        run.frame().Action(ID_LIST_BACK_COLOR)->trigger();
        run.frame().Action(ID_LIST_TEXT_COLOR)->trigger();
        const QPalette p = run.widget(IDC_DICT_LIST)->palette();
        QCOMPARE(p.color(QPalette::Base), QColor(20, 30, 40));
        QCOMPARE(p.color(QPalette::Text), QColor(230, 220, 200));
        // The current-dictionary field keeps the form's colours.
        QVERIFY(run.widget(IDC_DICT_FIELD)->palette().color(QPalette::Base) != QColor(20, 30, 40));
        run.Close();
    }

    void theProgramsPaletteLastsForTheRunOnly() {
        const QColor before = QApplication::palette().color(QPalette::Base);
        {
            AppRun run(*m_dir);
            QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(240, 240, 240));
            // The box and the list keep the window colour found at start.
            QCOMPARE(run.widget(IDC_DRILL_BOX)->palette().color(QPalette::Base), before);
            run.Close();
        }
        QCOMPARE(QApplication::palette().color(QPalette::Base), before);
    }

    void fontChoiceReachesTheDrillBox() {
        AppRun run(*m_dir);
        // The dialog opens on the box's font; the user changes its size, weight and face.
        QVERIFY(run.view().DrillBox().HasFont());
        LOGFONT chosen = run.view().DrillBox().GetFont();
        chosen.lfHeight = -30;
        chosen.lfWeight = 700;
        chosen.lfFaceName = "IPAGothic";
        run.desktop->script.fontAnswers = {chosen};
        run.frame().Action(ID_BOX_FONT)->trigger();
        const QFont f = run.widget(IDC_DRILL_BOX)->font();
        QCOMPARE(f.pixelSize(), 30);
        QCOMPARE(f.weight(), QFont::Bold);
        QCOMPARE(f.family(), QStringLiteral("IPAGothic"));
        run.Close();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

QTEST_MAIN(AppearanceTest)
#include "AppearanceTest.moc"
