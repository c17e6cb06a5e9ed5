#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <map>

#include "AppFixture.h"
#include "app/RunningWindow.h"
#include "platform/Text.h"

// Run inside a session bus of its own (dbus-run-session): this program holds a start folder as
// the running Pocopoco, and the real program is started a second time in it.

namespace {
// Every name in the folder with its bytes.
std::map<std::string, std::string> FolderBytes(const TempDir &dir) {
    std::map<std::string, std::string> out;
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        out[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
    return out;
}

bool OnTheBus(const QString &name) {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}
} // namespace

class RunningWindowTest : public QObject {
    Q_OBJECT

    // The program started in the folder this one holds; the event loop turns while it runs, so
    // this one can answer it. A second start that waits for an answer to a box never ends by
    // itself: it is killed after a minute and the test fails.
    struct SecondStart {
        bool ended = false;
        int exitCode = -1;
        QByteArray output;
    };
    static SecondStart StartAgain(const TempDir &dir) {
        // A runtime folder of its own, as a desktop session gives, so that Qt has nothing to say.
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(POCOPOCO_PROGRAM));
        program.setWorkingDirectory(QString::fromStdString(dir.Path().string()));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start();
        const QDeadlineTimer limit(60000);
        while (program.state() != QProcess::NotRunning && !limit.hasExpired())
            QTest::qWait(20);
        SecondStart result;
        result.ended =
            program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit;
        if (!result.ended) {
            program.kill();
            program.waitForFinished();
        }
        result.exitCode = program.exitCode();
        result.output = program.readAll();
        return result;
    }

private slots:
    void initTestCase() {
        Application::SetupQt();
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run this test inside dbus-run-session");
    }

    void init() { m_dir.Make(); }
    void cleanup() { m_dir.Remove(); }

    // Wherever the window stands, the second start brings it (or the box open on it) to the front
    // and ends at once with status 0, without a box or a file written.
    void secondStartBringsTheRunningWindowForward_data() {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("boxOpen");
        QTest::newRow("behind another window") << false << false;
        QTest::newRow("minimized") << true << false;
        QTest::newRow("a box open") << false << true;
    }

    void secondStartBringsTheRunningWindowForward() {
        QFETCH(bool, minimized);
        QFETCH(bool, boxOpen);
        AppRun run(*m_dir);
        QVERIFY(run.active);
        QVERIFY(run.window().isMaximized());
        const QString service = RunningWindowServiceName(run.view().StartDirectory());
        QVERIFY(OnTheBus(service));
        QWidget other;
        other.resize(200, 100);
        other.show();
        const std::map<std::string, std::string> before = FolderBytes(*m_dir);

        SecondStart second;
        QWidget *expectedActive = &run.window();
        const auto startAgain = [&] {
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            if (minimized) {
                run.window().showMinimized();
                QVERIFY(run.window().isMinimized());
            }
            second = StartAgain(*m_dir);
        };
        if (boxOpen) {
            run.desktop->realDialogs = true;
            ModalCheck check([&](QWidget *box) {
                expectedActive = box;
                startAgain();
                QCOMPARE(QApplication::activeWindow(), box);
            });
            ShowMessage(*run.desktop, Sjis(u8"テスト"));
            run.desktop->realDialogs = false;
            QVERIFY(check.Passed());
        } else {
            startAgain();
            QCOMPARE(QApplication::activeWindow(), expectedActive);
        }

        QVERIFY2(second.ended, second.output.constData());
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.output, QByteArray());
        QVERIFY(!run.window().isMinimized());
        // Shown again as it was before it was minimized.
        QVERIFY(run.window().isMaximized());
        QVERIFY(FolderBytes(*m_dir) == before);
        run.Close();
        QVERIFY(run.boxes.empty());
        // The name goes with the window, for the folder's next program.
        QVERIFY(!OnTheBus(service));
    }

    // No program answers for the folder (none runs there, or one of a build without the
    // service): the second start is told so and shows its box.
    void nobodyAnswersForAFolderWithoutTheService() {
        QVERIFY(!AskRunningWindowToRaise(m_dir->Path().string(), std::chrono::milliseconds(300)));
    }

    // Every start folder has a name of its own, and the bus takes each of them, whatever bytes
    // the path holds.
    void everyFolderHasAValidNameOfItsOwn() {
        const std::vector<std::string> folders = {
            "/", "/home/a", "/home/b", "/1", std::string("/home/\xff\xfe"), "/" + std::string(4000, 'x')};
        QSet<QString> names;
        for (const std::string &folder : folders) {
            const QString name = RunningWindowServiceName(folder);
            names.insert(name);
            QVERIFY2(QDBusConnection::sessionBus().registerService(name), qPrintable(name));
            QVERIFY(OnTheBus(name));
            QVERIFY(QDBusConnection::sessionBus().unregisterService(name));
        }
        QCOMPARE(names.size(), qsizetype(folders.size()));
    }

private:
    TestStartFolder m_dir;
};

QTEST_MAIN(RunningWindowTest)
#include "RunningWindowTest.moc"
