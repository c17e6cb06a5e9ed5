#pragma once

#include <string>

#include "platform/Controls.h"

class CPocopocoView;

// The search dialog (template 131): the text to find and the letter-case check box.
class CSearchDlg {
public:
    enum ControlId { IDC_TEXT = 1004, IDC_MATCH_CASE = 1033 };

    explicit CSearchDlg(CPocopocoView &view);
    CSearchDlg(const CSearchDlg &) = delete;
    CSearchDlg &operator=(const CSearchDlg &) = delete;

    int DoModal();
    // Called by the desktop when the dialog opens.
    bool OnInitDialog();
    // Called by the desktop on Enter; true when the dialog closes with IDOK.
    bool OnOK();

    std::string m_text; // Shift-JIS

    CForm m_controls;
    CEdit &m_edit;
    CButton &m_matchCase;

private:
    CPocopocoView &m_view;
};
