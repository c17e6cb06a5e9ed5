#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QTest>

#include "TestDesktop.h"
#include "app/Application.h"
#include "app/DrillViewWidget.h"
#include "app/MainWindow.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

// The whole program started offscreen in a temporary start directory on a fixed day.
struct AppRun {
    explicit AppRun(const TempDir &dir) {
        (void)dir;
        auto desktop = std::make_unique<TestDesktop>();
        this->desktop = desktop.get();
        app = std::make_unique<Application>(std::move(desktop));
        app->Start();
        window().activateWindow();
        active = QTest::qWaitForWindowActive(&window());
    }
    MainWindow &window() { return app->Window(); }
    DrillView &view() { return window().View(); }
    QWidget *widget(Control id) { return window().ViewWidget().WidgetFor(id); }
    // Closes the window and ends the application; the boxes shown until then stay readable.
    void Close() {
        window().close();
        boxes = desktop->script.boxes;
        app.reset();
        desktop = nullptr;
    }

    TestDesktop *desktop = nullptr;
    bool active = false;
    std::vector<ScriptedDesktop::Box> boxes; // every box shown, once Close has run
    std::unique_ptr<Application> app;
};

// The start directory of one test function on a fixed day (5 January 2024, 9:30): made by the
// test's init(), removed by its cleanup(); *folder and folder-> reach the directory.
class TestStartFolder {
public:
    void Make() {
        m_dir = std::make_unique<TempDir>();
        m_clock = std::make_unique<ClockScope>(LocalTime{2024, 1, 5, 9, 30, 0});
    }
    void Remove() {
        m_clock.reset();
        m_dir.reset();
    }
    TempDir &operator*() const { return *m_dir; }
    TempDir *operator->() const { return m_dir.get(); }

private:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<ClockScope> m_clock;
};

// Writes the settings file naming a dictionary of the given lines (Shift-JIS, CR LF).
std::string PrepareStartDirectory(const TempDir &dir, const std::vector<std::string> &lines);

// Runs a check on the modal window once it is up: armed before the command that opens the window,
// it runs from the event loop of that window. Whatever the check does, the window is closed
// (rejected) afterwards if it is still open, so a failed check ends the command and fails the
// test at once instead of leaving the window waiting for input until the test times out.
class ModalCheck {
public:
    explicit ModalCheck(std::function<void(QWidget *)> check);
    ModalCheck(const ModalCheck &) = delete;
    ModalCheck &operator=(const ModalCheck &) = delete;

    // Runs the check once more, on the next modal window: called from the check before it closes
    // a window whose closing opens the next one.
    void Arm();
    // True when the check's last run reached its end without a failure.
    bool Passed() const { return m_passed; }

private:
    void Run();

    QObject m_context; // a run still pending when the check ends is dropped with it
    std::function<void(QWidget *)> m_check;
    bool m_passed = false;
};
