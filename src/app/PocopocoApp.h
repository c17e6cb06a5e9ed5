#pragma once

#include <memory>

class CMainFrame;
class QtDesktop;

// The application: sets up Qt for the program (Japanese dialogs, font substitutes), restores
// the window's placement, creates the main frame with its view, titles and shows it.
class CPocopocoApp {
public:
    // The desktop may be given (tests answer its dialogs themselves).
    explicit CPocopocoApp(std::unique_ptr<QtDesktop> desktop = nullptr);
    ~CPocopocoApp();

    // Start-up; the main window is shown when it returns.
    bool InitInstance();
    CMainFrame &MainFrame() const { return *m_frame; }
    QtDesktop &Desktop() const { return *m_desktop; }

    // Qt-wide settings of the program, done once before any window exists.
    static void SetupQt();

private:
    void OnAppAbout();

    std::unique_ptr<QtDesktop> m_desktop;
    std::unique_ptr<CMainFrame> m_frame;
};

// The program: runs the application until its main window has closed.
int RunPocopoco(int argc, char **argv);
