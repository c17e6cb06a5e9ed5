#pragma once

#include "platform/Controls.h"

class Desktop;
enum class Answer;

// A modal dialog whose behaviour lives in the core: a form of controls, what happens when it
// opens and when the user confirms it. The desktop shows it and calls these.
class Dialog {
public:
    virtual ~Dialog() = default;
    Dialog(const Dialog &) = delete;
    Dialog &operator=(const Dialog &) = delete;

    // Runs the dialog on the desktop; Answer::ok or Answer::cancel.
    Answer Run();
    // Called by the desktop when the dialog opens.
    virtual bool OnOpen() = 0;
    // Called by the desktop on Enter; true when the dialog closes with Answer::ok.
    virtual bool OnAccept() = 0;

    Form &Controls() { return m_controls; }

protected:
    explicit Dialog(Desktop &desktop) : m_desktop(desktop) {}
    Desktop &GetDesktop() const { return m_desktop; }

private:
    Desktop &m_desktop;
    Form m_controls;
};
