#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Dialog.h"

// What the input box asks for.
enum class InputMode {
    none,
    count1,    // a date of six digits
    count2,    // a new count
    firstLine, // the first line of a range, 1 to the list's count
    lastLine,  // the last line of a range
    word,      // the line kind: 0, 1 or 2
};

// The modal dialog that asks for one integer (template 133).
class CInputBox : public CDialog {
public:
    enum ControlId { IDC_NUMBER = 1004, IDC_LABEL1 = 1011, IDC_LABEL2 = 1027, IDC_LABEL3 = 1037 };

    explicit CInputBox(Desktop &desktop);

    // What the next DoModal asks for; max bounds the line numbers.
    void SetMode(InputMode mode, int max = 0);

    bool OnInitDialog() override;
    bool OnOK() override;

    // The integer confirmed with OK.
    long Value() const { return m_value; }
    // Window title (Shift-JIS) of the mode shown.
    const std::string &Title() const { return m_title; }

    CEdit &NumberField() { return m_number; }
    CStatic &Label(int index) { return index == 0 ? m_label1 : index == 1 ? m_label2 : m_label3; }

private:
    int m_inputMax = 0;
    InputMode m_mode = InputMode::none;
    long m_value = 0;
    std::string m_title;
    CEdit &m_number;
    CStatic &m_label1;
    CStatic &m_label2;
    CStatic &m_label3;
};
