/*
 * Runs the program through a short practice, closes it, and compares the settings and count files
 * byte for byte with what the clicks and steps should leave. One test body serves several rows of
 * option clicks, and a second start in the same folder shows that the steps are not counted again.
 */
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "AppFixture.h"
#include "settings/Settings.h"

class ShutdownTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::SetupQt(); }

    // The user clicks options and steps, then closes the window: the options are stored, the
    // steps reach today's record once, the working files are gone, and nothing is shown.
    void closingStoresOptionsCountsStepsAndCleansUp_data() {
        QTest::addColumn<QList<Control>>("clicks");
        QTest::addColumn<QByteArray>("optionBytes");
        // The first byte is the kind: 1 for words, 2 for examples, 0 when untouched. The length 4
        // is given because a zero byte would otherwise end the literal early.
        QTest::newRow("all four") << QList<Control>{Control::kindWords, Control::markedOnly,
                                                    Control::japaneseFirst, Control::randomOrder}
                                  << QByteArray("\x01\x01\x01\x01", 4);
        QTest::newRow("examples only")
            << QList<Control>{Control::kindExamples} << QByteArray("\x02\x00\x00\x00", 4);
        QTest::newRow("defaults") << QList<Control>{} << QByteArray("\x00\x00\x00\x00", 4);
    }

    void closingStoresOptionsCountsStepsAndCleansUp() {
        QFETCH(QList<Control>, clicks);
        QFETCH(QByteArray, optionBytes);
        TempDir dir;
        ClockScope clock({2024, 1, 5, 23, 0, 0});
        PrepareStartDirectory(dir, {SJ("* apple りんご"), SJ("  * The dog runs. 犬が走る。")});
        {
            // The block ends the first program before its files are read and the next one starts.
            AppRun run(dir);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // never counted
            for (Control id : clicks)
                QTest::mouseClick(static_cast<QRadioButton *>(run.widget(id)), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Taken while the program runs, and First.kat is seen there, so that the folder's
            // absence after Close proves it was removed.
            const std::string workingFolder = run.view().Practice().WorkingFolder();
            QVERIFY(std::filesystem::exists(JoinPath(workingFolder, "First.kat")));
            QCOMPARE(run.view().Counter().PendingSteps(), 3);
            run.Close();
            QVERIFY(run.boxes.empty());
            QVERIFY(!std::filesystem::exists(workingFolder));
        }
        const std::string settingsBytes = ReadBytes(dir.File("Pocopoco.dat"));
        QCOMPARE(QByteArray::fromStdString(
                     settingsBytes.substr(settings::practiceOptions.offset, settings::practiceOptions.width)),
                 optionBytes);
        // The date, then the count 3 as 03 00: two presses of Return and one of Down.
        QCOMPARE(ReadBytes(dir.File("Pocopoco.cnt")),
                 settings::Int32Bytes(20240105) + std::string("\x03\x00", 2));
        for (const char *name : {"First.kat", "tmp.kat", "Henkan.kat", "Juyo.kat", "object.kat"})
            QVERIFY2(!std::filesystem::exists(dir.File(name)), name);

        // The next start begins with no uncounted steps, and closing again adds none.
        AppRun again(dir);
        // Steps kept from the first run would make the count 06 00 here.
        QCOMPARE(again.view().Counter().PendingSteps(), 0);
        again.Close();
        QCOMPARE(ReadBytes(dir.File("Pocopoco.cnt")),
                 settings::Int32Bytes(20240105) + std::string("\x03\x00", 2));
    }
};

QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
