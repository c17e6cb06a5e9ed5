#pragma once

#include <memory>

#include <QStringList>

class MainWindow;
class Desktop;
class QtDesktop;

// The application: sets up Qt for the program (Japanese dialogs, font substitutes), restores
// the window's placement, creates the main window with its drill view, titles and shows it.
class Application {
public:
    // The desktop may be given (tests answer its dialogs themselves).
    explicit Application(std::unique_ptr<QtDesktop> desktop = nullptr);
    ~Application();

    // Start-up; the main window is shown when it returns.
    bool Start();
    MainWindow &Window() const { return *m_window; }
    QtDesktop &Desktop() const { return *m_desktop; }

    // Qt-wide settings of the program, done once before any window exists.
    static void SetupQt();

private:
    void OnAbout();

    std::unique_ptr<QtDesktop> m_desktop;
    std::unique_ptr<MainWindow> m_window;
};

// Without a face that covers Japanese every label shows boxes: says which package gives one.
// `japaneseFamilies` are the installed families that cover Japanese. True when it said so.
bool WarnIfNoJapaneseFont(Desktop &desktop, const QStringList &japaneseFamilies);

// The program: runs the application until its main window has closed.
int RunPocopoco(int argc, char **argv);
