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

// The modal dialog that asks for one integer.
class NumberPrompt : public Dialog {
public:
    enum class Part { number, label1, label2, label3 };

    explicit NumberPrompt(Desktop &desktop);

    // What the next Run asks for; max bounds the line numbers.
    void SetMode(InputMode mode, int max = 0);

    bool OnOpen() override;
    bool OnAccept() override;

    // The integer confirmed with OK.
    long Value() const { return m_value; }
    // Window title (Shift-JIS) of the mode shown.
    const std::string &Title() const { return m_title; }

    TextField &NumberField() { return m_number; }
    Label &Caption(int index) { return index == 0 ? m_label1 : index == 1 ? m_label2 : m_label3; }

private:
    int m_inputMax = 0;
    InputMode m_mode = InputMode::none;
    long m_value = 0;
    std::string m_title;
    TextField &m_number;
    Label &m_label1;
    Label &m_label2;
    Label &m_label3;
};
