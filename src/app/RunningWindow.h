#pragma once

#include <chrono>
#include <string>

#include <QObject>
#include <QString>
#include <QWidget>

// A second start in a start folder that a running program holds brings that program's window to
// the front instead of saying that the folder is in use. The two meet on the D-Bus session bus
// under a name made from the start folder, so each folder's program is found on its own.

// The bus name of the program that runs in `startFolder` (the folder's full path, its bytes).
QString RunningWindowServiceName(const std::string &startFolder);

// The running program's side: while it lives, the bus name of its start folder answers Raise,
// which takes no argument from the caller. Without a session bus it does nothing.
class RunningWindow : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Pocopoco.Window")

public:
    // Owned by the main window it raises.
    RunningWindow(QWidget &mainWindow, const std::string &startFolder);
    ~RunningWindow() override;

public slots:
    // Shows the main window again if it is minimized, then raises and activates the window that
    // takes the keyboard: an open modal box or dialog, else the main window.
    Q_SCRIPTABLE void Raise();

private:
    QWidget &m_mainWindow;
    QString m_service;
    bool m_registered = false;
};

// The second start's side: asks the program of `startFolder` to raise its window, waiting at most
// `timeout` for it to answer. A program whose window is not up yet gets the rest of the wait to
// take its name. False without a session bus, without an answer, or when that program has no
// such service.
bool AskRunningWindowToRaise(const std::string &startFolder, std::chrono::milliseconds timeout);
