#include "app/Application.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>

#include "app/AboutDialog.h"
#include "app/DrillViewWidget.h"
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "app/QtText.h"
#include "app/RunningWindow.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "view/DrillView.h"
#include "view/Frame.h"

Application::Application(std::unique_ptr<QtDesktop> desktop) : m_desktop(std::move(desktop)) {}

Application::~Application() {
    m_window.reset();
    m_desktop.reset();
}

namespace {
// The areas of the screens a window may use, the main window's own screen first.
std::vector<Rect> ScreenAreas(const QWidget &window) {
    std::vector<Rect> areas;
    const auto add = [&](const QScreen *screen) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    };
    const QScreen *own = window.screen();
    if (own)
        add(own);
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen != own)
            add(screen);
    return areas;
}
} // namespace

// The resources live in the front-end library, which the linker may otherwise leave out.
static void InitResources() { Q_INIT_RESOURCE(pocopoco); }

void Application::SetupQt() {
    InitResources();
    QApplication::setApplicationName(QStringLiteral("Pocopoco"));
    // The window icon's sizes as plain pixels (straight RGBA, made from the installed PNG
    // pictures by scripts/icon-pixels.sh): decoding PNG would load the image plugins at every
    // start, and the SVG needs a plugin that may not be installed.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/pocopoco/pocopoco-%1.rgba").arg(size)).uncompressedData();
        if (pixels.size() == qsizetype{size} * size * 4)
            icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixels.constData()),
                                                     size, size, QImage::Format_RGBA8888)));
    }
    QApplication::setWindowIcon(icon);
    // Standard dialogs and buttons in Japanese.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The Windows Japanese fonts are not installed here: map them to installed ones.
    QFont::insertSubstitutions(
        ToQt(u8"ＭＳ ゴシック"),
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    QFont::insertSubstitutions(
        ToQt(u8"ＭＳ Ｐゴシック"),
        {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
}

bool Application::Start() {
    const auto placement = frame::ProbePlacement();
    if (!m_desktop)
        m_desktop = std::make_unique<QtDesktop>();
    m_window = std::make_unique<MainWindow>(*m_desktop);
    m_desktop->SetWindows(m_window.get(), nullptr);
    QObject::connect(m_window.get(), &MainWindow::aboutRequested, [this] { OnAbout(); });
    m_window->CreateView();
    // The start folder is in use by another program: that one has shown its window, or the
    // learner has been told, and this one ends without writing any file.
    if (m_window->View().IsStartRefused())
        return false;
    m_desktop->SetWindows(m_window.get(), &m_window->ViewWidget());
    m_window->setWindowTitle(ToQt(frame::Title(GetLocalTime())));
    if (placement) {
        // The stored rectangle is the outer one, frame included.
        const Rect r =
            frame::PlaceOnScreen(placement->ToWindow(m_desktop->GetMaximizedSize()), ScreenAreas(*m_window));
        m_window->move(r.left, r.top);
        m_window->resize(r.Width(), r.Height());
        m_window->show();
        const QSize frameExtra = m_window->frameGeometry().size() - m_window->geometry().size();
        m_window->resize(r.Width() - frameExtra.width(), r.Height() - frameExtra.height());
        m_window->move(r.left, r.top);
    } else {
        m_window->showMaximized();
    }
    // From now on a second start in this folder brings this window to the front.
    new RunningWindow(*m_window, m_window->View().StartDirectory());
    WarnIfNoJapaneseFont(*m_desktop, QFontDatabase::families(QFontDatabase::Japanese));
    return true;
}

bool WarnIfNoJapaneseFont(Desktop &desktop, const QStringList &japaneseFamilies) {
    if (!japaneseFamilies.isEmpty())
        return false;
    // The package names are plain ASCII: they show also where the Japanese words do not.
    ShowMessage(desktop, Sjis(u8"日本語を表示できるフォントが見つかりません。\n\n"
                              u8"fonts-ipafont-gothic か fonts-noto-cjk をインストールしてください"));
    return true;
}

void Application::OnAbout() {
    AboutDialog dialog(m_window.get());
    dialog.exec();
    // The main window takes the keyboard back, as after every other box.
    m_desktop->AfterModal();
}

namespace {
int g_signalPipe[2] = {-1, -1};
// The main window while the program runs, for the end at exit.
MainWindow *g_runningFrame = nullptr;

void OnTerminationSignal(int) {
    // Only a byte here: the end itself runs in the event loop.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// SIGTERM, SIGHUP and SIGINT (logging out, a closed terminal, a kill from the shell) end the
// program without questions, which nobody may be there to answer: the day's steps, the grades
// and the options are written, the dictionary's changes go to the recovery copy.
void EndOnTerminationSignals(MainWindow &frame) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &frame);
    QObject::connect(notifier, &QSocketNotifier::activated, &frame, [&frame] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &byte, 1);
        frame.EndWithoutQuestions();
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

// Qt's X11 connection ends the process with exit() when the display goes away (the X server
// ended, the connection broke): the end without questions then runs from here, touching no
// window.
void EndAtExit() {
    if (g_runningFrame)
        g_runningFrame->EndWithoutQuestions();
}
} // namespace

int RunPocopoco(int argc, char **argv) {
    QApplication app(argc, argv);
    Application::SetupQt();
    // The launcher started from the desktop's menu has no terminal: it asks the program to show
    // why it could not start, and ends with a failure status.
    if (argc == 3 && std::string_view(argv[1]) == "--launcher-error") {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pocopoco"), QString::fromUtf8(argv[2]),
                        QMessageBox::Ok);
        box.exec();
        return 1;
    }
    Application pocopoco;
    // Only a start that could not bring the running program's window forward failed.
    if (!pocopoco.Start())
        return pocopoco.Window().View().RaisedRunningWindow() ? 0 : 1;
    MainWindow &frame = pocopoco.Window();
    EndOnTerminationSignals(frame);
    // The desktop's session asks for the data to be saved (logging out): written without
    // questions; the program may still go on if the logout is cancelled.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                     [&frame](QSessionManager &) { frame.SaveWithoutQuestions(); });
    // Anything that ends the event loop without the window's close (the session manager's
    // "die") still writes the learner's work.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &frame, [&frame] { frame.EndWithoutQuestions(); });
    g_runningFrame = &frame;
    std::atexit(EndAtExit);
    const int result = QApplication::exec();
    g_runningFrame = nullptr;
    return result;
}
