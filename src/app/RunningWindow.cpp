#include "app/RunningWindow.h"

#include <algorithm>
#include <thread>

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace {
QString ObjectPath() { return QStringLiteral("/org/example/Pocopoco/Window"); }
QString Interface() { return QStringLiteral("org.example.Pocopoco.Window"); }
} // namespace

QString RunningWindowServiceName(const std::string &startFolder) {
    // A bus name holds only letters, digits and underscores between its dots, and none of its
    // parts may begin with a digit: the path goes in as a digest after a word.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(startFolder), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("org.example.Pocopoco.Folder_") + QString::fromLatin1(digest.left(32));
}

RunningWindow::RunningWindow(QWidget &mainWindow, const std::string &startFolder)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_service(RunningWindowServiceName(startFolder)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerObject(ObjectPath(), this, QDBusConnection::ExportScriptableSlots))
        return;
    m_registered = bus.registerService(m_service);
    if (!m_registered)
        bus.unregisterObject(ObjectPath());
}

RunningWindow::~RunningWindow() {
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_service);
    bus.unregisterObject(ObjectPath());
}

void RunningWindow::Raise() {
    QWidget *modal = QApplication::activeModalWidget();
    // Taking the minimized flag away gives the window back its size as it was, maximized or not.
    for (QWidget *window : {&m_mainWindow, modal})
        if (window && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    QWidget &target = modal ? *modal : m_mainWindow;
    target.raise();
    target.activateWindow();
}

bool AskRunningWindowToRaise(const std::string &startFolder, std::chrono::milliseconds timeout) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(RunningWindowServiceName(startFolder), ObjectPath(),
                                                       Interface(), QStringLiteral("Raise"));
    call.setAutoStartService(false);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(left.count()));
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        // A program that has just taken the folder takes its name once its window is up.
        if (QDBusError(reply).type() != QDBusError::ServiceUnknown)
            return false;
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(100)));
    }
}
