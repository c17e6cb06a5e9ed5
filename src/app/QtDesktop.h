#pragma once

#include <memory>

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "view/ViewDesktop.h"

// The desktop with real Qt windows: message boxes, the file, colour and font dialogs, the
// number prompt and the search dialog, the practice calendar, the program's palette, the main
// window's geometry, and speech.
class QtDesktop : public ViewDesktop {
public:
    QtDesktop();

    // The main window and the drill view widget, once they exist.
    void SetWindows(QWidget *mainWindow, QWidget *viewWidget);

    Answer MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                      MessageIcon icon) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest &request) override;
    std::optional<Rgb> ChooseColor(Rgb initial) override;
    bool ChooseFont(FontSpec &font) override;
    bool CanCreateFont(const FontSpec &font) override;
    int FontLineHeight(const FontSpec &font) override;
    // Shows the window of the core's dialog: the number prompt or the search dialog.
    Answer RunDialog(Dialog &dialog) override;
    SystemColors GetSystemColors() override;
    void SetSystemColors(const SystemColors &colors) override;
    Size GetMaximizedSize() override;
    Rect GetMainWindowRect() override;
    Rect GetViewScreenRect() override;
    void PostClose() override;
    bool ShowPracticeCalendar(const PracticePictures &pictures, Rgb back, Rgb text) override;
    std::optional<int> ChooseNewPerDay(int current) override;
    // Speech with espeak-ng.
    Speech &GetSpeech() override;
    bool ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) override;
    // Through the session bus (app/RunningWindow.h).
    bool RaiseRunningWindow(const std::string &startFolder) override;

    // Gives the keyboard back to the window under a modal box that has closed.
    void AfterModal() const;
    // While nobody can answer (the program ends on a signal, the session or the display ends),
    // a message box is written to standard error instead and a question is answered No.
    void SetUnattended(bool unattended) { m_unattended = unattended; }

protected:
    // The window that owns a modal box: the active modal dialog, else the main window.
    QWidget *Owner() const;

private:
    QPalette m_original; // the palette found at start
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_viewWidget;
    std::unique_ptr<Speech> m_speech;
    bool m_unattended = false;
};
