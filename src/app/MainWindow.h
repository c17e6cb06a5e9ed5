#pragma once

#include <map>
#include <memory>

#include <QMainWindow>

#include "view/Commands.h"

class DrillView;
class QtDesktop;
class ViewDesktop;
class DrillViewWidget;
class QAction;

// The main window: the menu, the keys, the drill view, and the close sequence.
// It routes; the rules live in the view.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ViewDesktop &desktop, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Creates the view and its widgets and runs the view's initialisation.
    void CreateView();

    DrillView &View() const { return *m_view; }
    DrillViewWidget &ViewWidget() const { return *m_viewWidget; }
    QAction *Action(Command command) const;

    // Runs a command of the menu or the keyboard tables.
    void RunCommand(Command command);

    // The program is told to end, or the desktop's session ends: nobody can answer a question.
    // What the learner did is written (the changes of the dictionary to the recovery copy) and,
    // for the end, the window closes without its close sequence.
    void SaveWithoutQuestions();
    void EndWithoutQuestions();

signals:
    void aboutRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetupActions();
    // The check marks of the menu follow the options of the view.
    void UpdateChecks();

    ViewDesktop &m_desktop;
    std::unique_ptr<DrillView> m_view;
    DrillViewWidget *m_viewWidget = nullptr;
    std::map<Command, QAction *> m_actions;
    bool m_closed = false;
    bool m_closing = false;
};
