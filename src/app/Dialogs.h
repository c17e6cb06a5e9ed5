#pragma once

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "platform/Speech.h"

#include "platform/Text.h"

class NumberPrompt;
class QKeyEvent;
class SearchPrompt;
class Desktop;

// A dialog whose OK and Cancel buttons are hidden: Enter confirms wherever the focus is in
// the dialog, Esc cancels.
class EnterConfirmsDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The number prompt: shows the model's title, labels and number field; Enter runs the model's
// OnAccept, which may refuse the entry and keep the box open; Esc cancels.
class NumberPromptDialog : public EnterConfirmsDialog {
    Q_OBJECT
public:
    NumberPromptDialog(NumberPrompt &model, Desktop &desktop, QWidget *parent);
    void accept() override;

private:
    NumberPrompt &m_model;
    Desktop &m_desktop;
    QLabel *m_labels[3];
    QLineEdit *m_number;
};

// The search dialog: the text to find and the letter-case check box; Enter confirms, Esc cancels.
class SearchDialog : public EnterConfirmsDialog {
    Q_OBJECT
public:
    SearchDialog(SearchPrompt &model, Desktop &desktop, QWidget *parent);
    void accept() override;

private:
    SearchPrompt &m_model;
    Desktop &m_desktop;
    QLineEdit *m_text;
    QCheckBox *m_matchCase;
};

// A label that shows its text as it is: a "<" in a path or a message is never read as markup.
QLabel *PlainLabel(const QString &text, QWidget *parent);

// Converts a field's text for a model, in the encoding of its text; on a character that
// encoding cannot hold (only Shift-JIS has such), says so and fails.
bool TakeFieldText(QLineEdit *field, Desktop &desktop, std::string &out,
                   TextEncoding encoding = TextEncoding::shiftJis);

// The dialog of the voice's language and the speed of speech; OK leaves the choice in `choice`.
// How many new pairs a day today's review takes.
class NewPerDayDialog : public QDialog {
    Q_OBJECT
public:
    NewPerDayDialog(int current, QWidget *parent);
    int Value() const;

private:
    QSpinBox *m_number;
};

class SpeechDialog : public QDialog {
    Q_OBJECT
public:
    SpeechDialog(const std::vector<SpeechVoice> &voices, const SpeechChoice &choice, QWidget *parent);
    SpeechChoice Choice() const;

private:
    QComboBox *m_voice;
    QSpinBox *m_rate;
};
