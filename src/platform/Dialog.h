#pragma once

#include "platform/Controls.h"

class Desktop;

// A modal dialog whose behaviour lives in the core: a form of controls, what happens when it
// opens and when the user confirms it. The desktop shows it and calls these.
class CDialog {
public:
    virtual ~CDialog() = default;
    CDialog(const CDialog &) = delete;
    CDialog &operator=(const CDialog &) = delete;

    // Runs the dialog on the desktop; IDOK or IDCANCEL.
    int DoModal();
    // Called by the desktop when the dialog opens.
    virtual bool OnInitDialog() = 0;
    // Called by the desktop on Enter; true when the dialog closes with IDOK.
    virtual bool OnOK() = 0;

    CForm &Controls() { return m_controls; }

protected:
    explicit CDialog(Desktop &desktop) : m_desktop(desktop) {}
    Desktop &GetDesktop() const { return m_desktop; }

private:
    Desktop &m_desktop;
    CForm m_controls;
};
