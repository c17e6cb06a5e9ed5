#include "app/QtDesktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "app/Dialogs.h"
#include "app/EspeakSpeech.h"
#include "app/PracticeCalendarWindow.h"
#include "app/QtText.h"
#include "app/RunningWindow.h"
#include "dictionary/NumberPrompt.h"
#include "dictionary/Search.h"
#include "platform/File.h"
#include "platform/Text.h"

QtDesktop::QtDesktop() : m_original(QApplication::palette()), m_speech(std::make_unique<EspeakSpeech>()) {}

void QtDesktop::SetWindows(QWidget *mainWindow, QWidget *viewWidget) {
    m_mainWindow = mainWindow;
    m_viewWidget = viewWidget;
}

void QtDesktop::AfterModal() const {
    // The window under a closed modal box gets the keyboard back at once, also where no
    // window manager hands it back.
    if (QWidget *owner = Owner(); owner && !QApplication::activePopupWidget())
        owner->activateWindow();
}

QWidget *QtDesktop::Owner() const {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_mainWindow.data();
}

Answer QtDesktop::MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                             MessageIcon icon) {
    if (m_unattended) {
        // No window may wait for an answer now; the text is not lost all the same.
        const std::string text8 = Cp932ToUtf8(text);
        std::fprintf(stderr, "Pocopoco: %s\n", text8.c_str());
        return buttons == MessageButtons::yesNo ? Answer::no : Answer::ok;
    }
    QMessageBox box(Owner());
    box.setWindowTitle(ToQt(caption));
    // Paths and list lines may hold "<" and "&": the text is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    switch (icon) {
    case MessageIcon::exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::none: box.setIcon(QMessageBox::NoIcon); break;
    }
    if (buttons == MessageButtons::yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        const Answer result = box.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
        AfterModal();
        return result;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    AfterModal();
    return Answer::ok;
}

std::optional<std::string> QtDesktop::OpenFileDialog(const FileDialogRequest &request) {
    // "description | pattern" becomes Qt's "description (pattern)".
    const QString filter = ToQt(request.filter);
    const qsizetype bar = filter.indexOf(u'|');
    const QString description = bar < 0 ? filter : filter.left(bar).trimmed();
    const QString pattern = bar < 0 ? QStringLiteral("*") : filter.mid(bar + 1).trimmed();
    QFileDialog dialog(Owner());
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(description.contains(pattern) ? description : description + " (" + pattern + ")");
    dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    dialog.setDirectory(QDir::currentPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!request.initialName.empty())
        dialog.selectFile(ToQt(request.initialName));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    AfterModal();
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The program keeps the file system's own name; any character of it is fine.
    const std::string path =
        QFile::encodeName(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath()).toStdString();
    SetCurrentDirectoryToFolderOf(path);
    return path;
}

std::optional<Rgb> QtDesktop::ChooseColor(Rgb initial) {
    const QColor color = QColorDialog::getColor(ToQColor(initial), Owner());
    AfterModal();
    if (!color.isValid())
        return std::nullopt;
    return FromQColor(color);
}

bool QtDesktop::ChooseFont(FontSpec &font) {
    // The dialog lists installed families and point sizes: open it on the family that the face
    // name resolves to (a substitute for a Windows face) at the same size in points.
    const double dpi = Owner() && Owner()->screen() ? Owner()->screen()->logicalDotsPerInchY() : 96.0;
    const QFont wanted = ToQFont(font);
    QFont initial(QFontInfo(wanted).family());
    initial.setPointSizeF(std::max(1, std::abs(font.height)) * 72.0 / dpi);
    initial.setWeight(wanted.weight());
    initial.setItalic(wanted.italic());
    // Qt's own dialog, so that its effects (underline, strike-out) can be left out: the
    // program keeps neither of them. The sample beside them had its height from theirs: it
    // keeps that room, and shows kana and kanji too, which the learner's lines hold.
    QFontDialog dialog(initial, Owner());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    int effectsHeight = 0;
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty()) {
            effectsHeight = std::max(effectsHeight, group->sizeHint().height());
            group->hide();
        }
    }
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        const auto samples = group->findChildren<QLineEdit *>();
        if (group->findChildren<QCheckBox *>().isEmpty() && samples.size() == 1) {
            group->setMinimumHeight(effectsHeight);
            samples.front()->setText(ToQt(u8"AaBbYyZz あア亜"));
        }
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    AfterModal();
    if (!ok)
        return false;
    QFont chosen = dialog.selectedFont();
    if (chosen.pixelSize() <= 0)
        chosen.setPixelSize(qRound(chosen.pointSizeF() * dpi / 72.0));
    FromQFont(chosen, font);
    return true;
}

bool QtDesktop::CanCreateFont(const FontSpec &font) {
    // Fonts are made on demand by Qt; what cannot be made is a description out of range.
    return std::abs(font.height) <= 1000 && font.weight >= 0 && font.weight <= 1000;
}

int QtDesktop::FontLineHeight(const FontSpec &font) {
    // The metrics of the font as the widgets make it.
    return QFontMetrics(ToQFont(font)).height();
}

Answer QtDesktop::RunDialog(Dialog &model) {
    std::unique_ptr<QDialog> dialog;
    if (auto *box = dynamic_cast<NumberPrompt *>(&model))
        dialog = std::make_unique<NumberPromptDialog>(*box, *this, Owner());
    else if (auto *search = dynamic_cast<SearchPrompt *>(&model))
        dialog = std::make_unique<SearchDialog>(*search, *this, Owner());
    if (!dialog) {
        // A dialog of the core without a window here: cancelled, so that it changes nothing.
        qCritical("QtDesktop::RunDialog: no window for this dialog");
        return Answer::cancel;
    }
    const Answer result = dialog->exec() == QDialog::Accepted ? Answer::ok : Answer::cancel;
    AfterModal();
    return result;
}

SystemColors QtDesktop::GetSystemColors() {
    const QPalette &p = m_original;
    return {FromQColor(p.color(QPalette::Active, QPalette::Highlight)),
            FromQColor(p.color(QPalette::Active, QPalette::HighlightedText)),
            FromQColor(p.color(QPalette::Active, QPalette::Base)),
            FromQColor(p.color(QPalette::Active, QPalette::Text))};
}

void QtDesktop::SetSystemColors(const SystemColors &colors) {
    // Linux has no desktop-wide colour set: the program's own palette takes its place.
    // The window colour also becomes the form's background, as the program's dialog colour;
    // giving back the colours found at start gives back the whole palette found at start.
    QPalette p = m_original;
    p.setColor(QPalette::Highlight, ToQColor(colors.highlight));
    p.setColor(QPalette::HighlightedText, ToQColor(colors.highlightText));
    p.setColor(QPalette::Base, ToQColor(colors.window));
    p.setColor(QPalette::Text, ToQColor(colors.windowText));
    if (colors.window != FromQColor(m_original.color(QPalette::Active, QPalette::Base))) {
        for (auto role : {QPalette::Window, QPalette::Button})
            p.setColor(role, ToQColor(colors.window));
        for (auto role : {QPalette::WindowText, QPalette::ButtonText})
            p.setColor(role, ToQColor(colors.windowText));
    }
    QApplication::setPalette(p);
}

Size QtDesktop::GetMaximizedSize() {
    const QScreen *screen = m_mainWindow ? m_mainWindow->screen() : QApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {r.width(), r.height()};
}

Rect QtDesktop::GetMainWindowRect() {
    if (!m_mainWindow)
        return {};
    const QRect r = m_mainWindow->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Rect QtDesktop::GetViewScreenRect() {
    if (!m_viewWidget)
        return {};
    const QPoint origin = m_viewWidget->mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y(), origin.x() + m_viewWidget->width(), origin.y() + m_viewWidget->height()};
}

void QtDesktop::PostClose() {
    if (m_mainWindow)
        QMetaObject::invokeMethod(m_mainWindow.data(), "close", Qt::QueuedConnection);
}

bool QtDesktop::ShowPracticeCalendar(const PracticePictures &pictures, Rgb back, Rgb text) {
    PracticeCalendarWindow window(pictures, back, text, Owner());
    window.exec();
    AfterModal();
    return window.ShowsAnswers();
}

std::optional<int> QtDesktop::ChooseNewPerDay(int current) {
    NewPerDayDialog dialog(current, Owner());
    const bool ok = dialog.exec() == QDialog::Accepted;
    AfterModal();
    if (!ok)
        return std::nullopt;
    return dialog.Value();
}

Speech &QtDesktop::GetSpeech() { return *m_speech; }

bool QtDesktop::ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) {
    SpeechDialog dialog(voices, choice, Owner());
    const bool ok = dialog.exec() == QDialog::Accepted;
    AfterModal();
    if (ok)
        choice = dialog.Choice();
    return ok;
}

bool QtDesktop::RaiseRunningWindow(const std::string &startFolder) {
    // Long enough for a busy program to answer; the box of a folder in use never waits longer.
    return AskRunningWindowToRaise(startFolder, std::chrono::milliseconds(1500));
}
