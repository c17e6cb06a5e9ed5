/*
 * Starts the program and holds its parts while Qt's event loop runs. RunPocopoco makes the
 * QApplication, has SetupQt set names, translation and fonts, then InitInstance builds the
 * desktop, the frame and its view. Frame and desktop refer to each other, so setup and teardown
 * follow a fixed order.
 */
#include "app/PocopocoApp.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/AboutDlg.h"
#include "app/DrillViewWidget.h"
#include "app/MainFrame.h"
#include "app/QtDesktop.h"
#include "app/QtText.h"
#include "platform/Clock.h"
#include "view/Frame.h"
#include "view/PocopocoView.h"

CPocopocoApp::CPocopocoApp(std::unique_ptr<QtDesktop> desktop) : m_desktop(std::move(desktop)) {}

CPocopocoApp::~CPocopocoApp() {
    // The frame was built on a reference to the desktop, so it goes first, while the desktop still
    // exists.
    m_frame.reset();
    m_desktop.reset();
}

// The resources live in the front-end library, which the linker may otherwise leave out.
static void InitResources() { Q_INIT_RESOURCE(pocopoco); }

void CPocopocoApp::SetupQt() {
    InitResources();
    QApplication::setApplicationName(QStringLiteral("Pocopoco"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pocopoco/pocopoco.svg")));
    // Standard dialogs and buttons in Japanese.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The Windows Japanese fonts are not installed here: map them to installed ones.
    QFont::insertSubstitutions(ToQt(u8"ＭＳ ゴシック"), {QStringLiteral("IPAGothic"),
                                                          QStringLiteral("Noto Sans Mono CJK JP"),
                                                          QStringLiteral("monospace")});
    QFont::insertSubstitutions(ToQt(u8"ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"),
                                                            QStringLiteral("Noto Sans CJK JP"),
                                                            QStringLiteral("sans-serif")});
}

bool CPocopocoApp::InitInstance() {
    const auto placement = frame::ProbePlacement();
    if (!m_desktop)
        m_desktop = std::make_unique<QtDesktop>();
    m_frame = std::make_unique<CMainFrame>(*m_desktop);
    // The desktop learns of the main window before the view exists, so that a box opened during
    // CreateView has an owner; the second call adds the view's widget.
    m_desktop->SetWindows(m_frame.get(), nullptr);
    QObject::connect(m_frame.get(), &CMainFrame::aboutRequested, [this] { OnAppAbout(); });
    m_frame->CreateView();
    m_desktop->SetWindows(m_frame.get(), &m_frame->ViewWidget());
    m_frame->setWindowTitle(ToQt(frame::Title(GetLocalTime())));
    if (placement) {
        // The stored rectangle is the outer one, frame included.
        const CRect r = placement->ToWindow(m_desktop->GetMaximizedSize());
        m_frame->move(r.left, r.top);
        m_frame->resize(r.Width(), r.Height());
        m_frame->show();
        // The frame can be measured once the window is shown, and resize() sets the size without
        // it: a stored 800 by 600 with 8 by 30 of frame leaves 792 by 570 inside.
        const QSize frameExtra = m_frame->frameGeometry().size() - m_frame->geometry().size();
        m_frame->resize(r.Width() - frameExtra.width(), r.Height() - frameExtra.height());
        m_frame->move(r.left, r.top);
    } else {
        m_frame->showMaximized();
    }
    return true;
}

void CPocopocoApp::OnAppAbout() {
    CAboutDlg dialog(m_frame->View().m_version, m_frame.get());
    dialog.exec();
}

int RunPocopoco(int argc, char **argv) {
    // Declared before theApp and so destroyed after it: widgets must not outlive the QApplication.
    QApplication app(argc, argv);
    CPocopocoApp::SetupQt();
    CPocopocoApp theApp;
    if (!theApp.InitInstance())
        return 1;
    return QApplication::exec();
}
