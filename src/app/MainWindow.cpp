#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

#include "app/DrillViewWidget.h"
#include "app/MenuTable.h"
#include "app/QtDesktop.h"
#include "app/QtText.h"
#include "view/DrillView.h"
#include "view/Frame.h"

namespace {
// No box waits for an answer while the desktop is in this state: the program is ending.
class Unattended {
public:
    explicit Unattended(ViewDesktop &desktop) : m_desktop(dynamic_cast<QtDesktop *>(&desktop)) {
        if (m_desktop)
            m_desktop->SetUnattended(true);
    }
    ~Unattended() {
        if (m_desktop)
            m_desktop->SetUnattended(false);
    }
    Unattended(const Unattended &) = delete;
    Unattended &operator=(const Unattended &) = delete;

private:
    QtDesktop *m_desktop;
};

// Dialog base units of the form's font, as the form's template is laid out with them.
DialogBaseUnits FormUnits() {
    const QFontMetrics fm(DrillViewWidget::FormFont());
    const int x =
        (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 +
         1) /
        2;
    return {std::max(1, x), std::max(1, fm.lineSpacing())};
}
} // namespace

MainWindow::MainWindow(ViewDesktop &desktop, QWidget *parent) : QMainWindow(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("mainWindow"));
    resize(frame::kInitialSize.cx, frame::kInitialSize.cy);
    move(0, 0);
    // The menu titles in the form's face: Japanese text needs no other font looked up for it.
    menuBar()->setFont(DrillViewWidget::FormFont());
    SetupActions();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The widgets go first; the view then gives the desktop its colours back.
    delete takeCentralWidget();
    m_view.reset();
}

void MainWindow::CreateView() {
    m_view = std::make_unique<DrillView>(m_desktop, FormUnits());
    m_viewWidget = new DrillViewWidget(*m_view, this);
    m_viewWidget->CreateWidgets();
    setCentralWidget(m_viewWidget);
    qApp->installEventFilter(this);
    m_view->OnStart();
    UpdateChecks();
    // The first size change only measures the template; the window's own resizes lay it out.
    m_view->OnSize(m_viewWidget->width(), m_viewWidget->height());
    // Steps wait at most a minute for the count file, also while the learner only looks; a
    // modal box is left to end first.
    auto *tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, [this] {
        if (m_view && !m_closed && !QApplication::activeModalWidget())
            m_view->OnClockTick();
    });
    tick->start(5000);
    // No minimum size: the window takes any size the learner gives it or the stored placement
    // names, and the controls follow it as far as they can.
}

void MainWindow::SetupActions() {
    QMenu *popup = nullptr;
    const char8_t *popupTitle = nullptr;
    for (const MenuEntry &entry : MainMenu()) {
        if (entry.popup && entry.popup != popupTitle) {
            popupTitle = entry.popup;
            popup = menuBar()->addMenu(ToQt(entry.popup));
        }
        if (!entry.command) {
            popup->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        if (entry.popup) {
            action = popup->addAction(ToQt(entry.text));
        } else {
            popupTitle = nullptr;
            action = menuBar()->addAction(ToQt(entry.text));
        }
        const Command command = *entry.command;
        const std::string_view name = CommandName(command);
        action->setObjectName(QStringLiteral("action_") + QLatin1String(name.data(), qsizetype(name.size())));
        action->setCheckable(entry.checkable);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        // A command in two menus (the manual) is found by its first entry.
        m_actions.emplace(command, action);
    }
}

QAction *MainWindow::Action(Command command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::RunCommand(Command command) {
    if (command == Command::quit) {
        close();
        return;
    }
    if (command == Command::about) {
        emit aboutRequested();
        return;
    }
    if (!m_view)
        return;
    DispatchCommand(m_desktop, [&] { m_view->Run(command); });
    UpdateChecks();
    m_viewWidget->RefreshList();
}

void MainWindow::UpdateChecks() {
    if (!m_view)
        return;
    if (QAction *action = Action(Command::speakAutomatically))
        action->setChecked(m_view->GetSpeaker().IsAutomatic());
    if (QAction *action = Action(Command::hideAnswers))
        action->setChecked(m_view->IsHidingAnswers());
    if (QAction *action = Action(Command::selfGrading))
        action->setChecked(m_view->IsSelfGrading());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // The keyboard tables apply before any control of the view sees the key, and only to keys
    // aimed at this window: an open popup menu and modal dialogs keep their own keys.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return QMainWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const std::optional<Command> command = CommandForKey(key->key(), key->modifiers());
    if (!command)
        return QMainWindow::eventFilter(watched, event);
    if (command == Command::gradeWrong || command == Command::cancelLineEdit || command == Command::undo ||
        command == Command::redo) {
        // Keys that are the learner's typing but where the view has a use for them now (Backspace
        // and 1 on an answer waiting for its grade, Esc in an F2 edit, Ctrl+Z outside one).
        bool taken = false;
        if (m_view)
            DispatchCommand(m_desktop, [&] { taken = m_view->RunKeyCommand(*command); });
        if (!taken)
            return QMainWindow::eventFilter(watched, event);
        m_viewWidget->RefreshList();
        return true;
    }
    RunCommand(*command);
    return true;
}

void MainWindow::SaveWithoutQuestions() {
    if (!m_view || m_closed)
        return;
    Unattended unattended(m_desktop);
    m_view->SaveWithoutQuestions();
}

void MainWindow::EndWithoutQuestions() {
    if (!m_view || m_closed)
        return;
    {
        Unattended unattended(m_desktop);
        m_view->EndWithoutQuestions();
    }
    m_closed = true;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_closing) {
        // A second request (a repeated signal) while the close sequence waits in a box.
        event->ignore();
        return;
    }
    if (m_view && !m_closed) {
        m_closing = true;
        const bool go = frame::OnClose(*m_view, m_desktop.GetMainWindowRect(), m_desktop.GetMaximizedSize());
        m_closing = false;
        if (!go) {
            event->ignore();
            return;
        }
        m_closed = true;
        DispatchCommand(m_desktop, [&] { m_view->OnClosed(); });
    }
    event->accept();
}
