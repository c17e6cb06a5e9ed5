#pragma once

#include <memory>
#include <optional>

#include <QTest>

#include "app/DrillViewWidget.h"
#include "app/MainFrame.h"
#include "app/PocopocoApp.h"
#include "support/TestSupport.h"
#include "TestDesktop.h"
#include "view/PocopocoView.h"

// The whole program started offscreen in a temporary start directory on a fixed day.
struct AppRun {
    explicit AppRun(const TempDir &dir) {
        (void)dir;
        auto desktop = std::make_unique<TestDesktop>();
        this->desktop = desktop.get();
        app = std::make_unique<CPocopocoApp>(std::move(desktop));
        app->InitInstance();
        frame().activateWindow();
        active = QTest::qWaitForWindowActive(&frame());
    }
    CMainFrame &frame() { return app->MainFrame(); }
    CPocopocoView &view() { return frame().View(); }
    QWidget *widget(int id) { return frame().ViewWidget().WidgetFor(id); }
    // Closes the window and ends the application; the boxes shown until then stay readable.
    void Close() {
        frame().close();
        boxes = desktop->script.boxes;
        app.reset();
        desktop = nullptr;
    }

    TestDesktop *desktop = nullptr;
    bool active = false;
    std::vector<ScriptedDesktop::Box> boxes; // every box shown, once Close has run
    std::unique_ptr<CPocopocoApp> app;
};

// Writes the settings file naming a dictionary of the given lines (Shift-JIS, CR LF).
std::string PrepareStartDirectory(const TempDir &dir, const std::vector<std::string> &lines);
