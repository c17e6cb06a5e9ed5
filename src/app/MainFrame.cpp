#include "app/MainFrame.h"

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
#include "view/Frame.h"
#include "view/PocopocoView.h"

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

CMainFrame::CMainFrame(ViewDesktop &desktop, QWidget *parent) : QMainWindow(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("mainFrame"));
    resize(frame::kInitialSize.cx, frame::kInitialSize.cy);
    move(0, 0);
    // The menu titles in the form's face: Japanese text needs no other font looked up for it.
    menuBar()->setFont(DrillViewWidget::FormFont());
    SetupActions();
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The widgets go first; the view then gives the desktop its colours back.
    delete takeCentralWidget();
    m_view.reset();
}

void CMainFrame::CreateView() {
    m_view = std::make_unique<CPocopocoView>(m_desktop, FormUnits());
    m_viewWidget = new DrillViewWidget(*m_view, this);
    m_viewWidget->CreateWidgets();
    setCentralWidget(m_viewWidget);
    qApp->installEventFilter(this);
    m_view->OnInitialUpdate();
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

void CMainFrame::SetupActions() {
    QMenu *popup = nullptr;
    const char8_t *popupTitle = nullptr;
    for (const MenuEntry &entry : MainMenu()) {
        if (entry.popup && entry.popup != popupTitle) {
            popupTitle = entry.popup;
            popup = menuBar()->addMenu(ToQt(entry.popup));
        }
        if (entry.id == 0) {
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
        action->setObjectName(QStringLiteral("action_%1").arg(entry.id));
        action->setCheckable(entry.checkable);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        // A command in two menus (the manual) is found by its first entry.
        m_actions.emplace(id, action);
    }
}

QAction *CMainFrame::Action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::RunCommand(int command) {
    if (command == ID_APP_EXIT) {
        close();
        return;
    }
    if (command == ID_APP_ABOUT) {
        emit aboutRequested();
        return;
    }
    if (!m_view)
        return;
    DispatchCommand(m_desktop, [&] { m_view->OnCommand(command); });
    UpdateChecks();
    m_viewWidget->RefreshList();
}

void CMainFrame::UpdateChecks() {
    if (!m_view)
        return;
    if (QAction *action = Action(ID_SPEAK_AUTOMATICALLY))
        action->setChecked(m_view->GetSpeaker().IsAutomatic());
    if (QAction *action = Action(ID_HIDE_ANSWERS))
        action->setChecked(m_view->IsHidingAnswers());
    if (QAction *action = Action(ID_SELF_GRADING))
        action->setChecked(m_view->IsSelfGrading());
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event) {
    // The keyboard tables apply before any control of the view sees the key, and only to keys
    // aimed at this window: an open popup menu and modal dialogs keep their own keys.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return QMainWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int command = TranslateAccelerator(key->key(), key->modifiers());
    if (command == 0)
        return QMainWindow::eventFilter(watched, event);
    if (command == ID_GRADE_WRONG || command == ID_CANCEL_LINE_EDIT || command == ID_UNDO ||
        command == ID_REDO) {
        // Keys that are the learner's typing but where the view has a use for them now (Backspace
        // and 1 on an answer waiting for its grade, Esc in an F2 edit, Ctrl+Z outside one).
        bool taken = false;
        if (m_view)
            DispatchCommand(m_desktop, [&] { taken = m_view->OnKeyCommand(command); });
        if (!taken)
            return QMainWindow::eventFilter(watched, event);
        m_viewWidget->RefreshList();
        return true;
    }
    RunCommand(command);
    return true;
}

void CMainFrame::SaveWithoutQuestions() {
    if (!m_view || m_closed)
        return;
    Unattended unattended(m_desktop);
    m_view->SaveWithoutQuestions();
}

void CMainFrame::EndWithoutQuestions() {
    if (!m_view || m_closed)
        return;
    {
        Unattended unattended(m_desktop);
        m_view->EndWithoutQuestions();
    }
    m_closed = true;
}

void CMainFrame::closeEvent(QCloseEvent *event) {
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
        DispatchCommand(m_desktop, [&] { m_view->OnDestroy(); });
    }
    event->accept();
}
