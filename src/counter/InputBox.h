#pragma once

#include <string>

#include "platform/Controls.h"

class CPocopocoView;

// The modal dialog that asks for one integer (template 133). The caller writes the mode into the
// view's m_inputMode (and m_inputMax for line numbers) before DoModal.
class CInputBox {
public:
    enum ControlId { IDC_NUMBER = 1004, IDC_LABEL1 = 1011, IDC_LABEL2 = 1027, IDC_LABEL3 = 1037 };

    explicit CInputBox(CPocopocoView &view);
    CInputBox(const CInputBox &) = delete;
    CInputBox &operator=(const CInputBox &) = delete;

    // Runs the dialog on the view's desktop; IDOK or IDCANCEL.
    int DoModal();
    // Called by the desktop when the dialog opens.
    bool OnInitDialog();
    // Called by the desktop on Enter; true when the dialog closes with IDOK.
    bool OnOK();

    long m_value = 0;
    std::string m_mode;
    std::string m_title; // window title, Shift-JIS

    CForm m_controls;
    CEdit &m_number;
    CStatic &m_label1;
    CStatic &m_label2;
    CStatic &m_label3;

private:
    CPocopocoView &m_view;
};
