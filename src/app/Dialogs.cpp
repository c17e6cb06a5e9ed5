/*
 * Puts modal boxes around small pieces of state, in two ways. The number and search boxes work on
 * a model: its OnOpen runs first, the widgets are filled from it, and accept() copies the entry
 * back and lets the model's OnAccept decide whether the box closes. The boxes for new pairs and
 * for speech hold their state in their own widgets, and the caller reads the result from them
 * after OK. Text typed for a model passes through TakeFieldText, which stops the confirmation when
 * the encoding cannot hold it.
 */
#include "app/Dialogs.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "dictionary/NumberPrompt.h"
#include "dictionary/Search.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "review/ReviewPlan.h"

// On failure `out` keeps its old value and the field gets the focus back after the message, so a
// caller just returns and leaves its dialog open.
bool TakeFieldText(QLineEdit *field, Desktop &desktop, std::string &out, TextEncoding encoding) {
    const auto text = FromQt(field->text(), encoding);
    if (!text) {
        ShowMessage(desktop, Sjis(u8"Shift-JIS で表せない文字が含まれています\n\nその文字を除いてください"));
        field->setFocus();
        return false;
    }
    out = *text;
    return true;
}

QLabel *PlainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(parent);
    // Without this QLabel guesses the format from the text itself and could take a "<" for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

namespace {
// The Enter key of the number pad carries KeypadModifier, so that one is masked out before the
// test. Enter with Shift, Ctrl or Alt does not count.
bool IsEnter(const QKeyEvent *event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Dialog units of the dialogs' 9-point font.
int DluX(const QWidget *w, int units) { return units * QFontMetrics(w->font()).averageCharWidth() / 4; }
} // namespace

NumberPromptDialog::NumberPromptDialog(NumberPrompt &model, Desktop &desktop, QWidget *parent)
    : EnterConfirmsDialog(parent), m_model(model), m_desktop(desktop) {
    setObjectName(QStringLiteral("numberPrompt"));
    // Runs before the title, captions and field are read below, so that what it sets in the model
    // is what the box shows.
    m_model.OnOpen();
    // An empty title would make Qt show the application's name: a single space keeps the
    // title bar blank, as the line and word modes have it.
    const QString title = ToQt(m_model.Title());
    setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = PlainLabel(ToQt(m_model.Caption(i).Text()), this);
        m_labels[i]->setObjectName(QStringLiteral("label%1").arg(i + 1));
        layout->addWidget(m_labels[i]);
    }
    m_number = new QLineEdit(ToQt(m_model.NumberField().Text()), this);
    m_number->setObjectName(QStringLiteral("number"));
    // 40 dialog units and 16 pixels more: with an average character width of 6 that is 40 * 6 / 4
    // + 16 = 76 pixels.
    m_number->setFixedWidth(DluX(this, 40) + 16);
    layout->addWidget(m_number);
    setMinimumWidth(DluX(this, 134));
    m_number->setFocus();
}

// Closes the box only when the text can be converted and the model takes it. After a refusal by
// either, the box stays open with the typed text and the focus in the field.
void NumberPromptDialog::accept() {
    std::string text;
    if (!TakeFieldText(m_number, m_desktop, text))
        return;
    // OnAccept takes no argument, so the model's field must hold the new text before the call.
    m_model.NumberField().SetText(text);
    if (m_model.OnAccept())
        QDialog::accept();
    else
        m_number->setFocus();
}

SearchDialog::SearchDialog(SearchPrompt &model, Desktop &desktop, QWidget *parent)
    : EnterConfirmsDialog(parent), m_model(model), m_desktop(desktop) {
    setObjectName(QStringLiteral("searchDialog"));
    m_model.OnOpen();
    setWindowTitle(ToQt(u8"検索"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(PlainLabel(ToQt(u8"検索する文字列"), this), 0, 0);
    const TextField &field = m_model.TextInput();
    // The same encoding is used again in accept(), so an unchanged text goes back as the bytes it
    // came from.
    m_text = new QLineEdit(ToQt(field.Text(), field.GetTextEncoding()), this);
    m_text->setObjectName(QStringLiteral("text"));
    // A limit of 0 or less sets no maximum here and leaves QLineEdit's own default in force.
    if (field.GetLimitText() > 0)
        m_text->setMaxLength(field.GetLimitText());
    m_text->setMinimumWidth(DluX(this, 165));
    grid->addWidget(m_text, 0, 1);
    m_matchCase = new QCheckBox(ToQt(m_model.MatchCaseBox().Text()), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_matchCase->setChecked(m_model.MatchCaseBox().IsChecked());
    grid->addWidget(m_matchCase, 1, 0, 1, 2);
    m_text->setFocus();
    // With the old text selected, typing replaces it and Enter searches for it again.
    m_text->selectAll();
}

void SearchDialog::accept() {
    std::string text;
    if (!TakeFieldText(m_text, m_desktop, text, m_model.TextInput().GetTextEncoding()))
        return;
    // Both the text and the check box reach the model before OnAccept, which may still refuse
    // them.
    m_model.TextInput().SetText(text);
    m_model.MatchCaseBox().SetChecked(m_matchCase->isChecked() ? true : false);
    if (m_model.OnAccept())
        QDialog::accept();
    else
        m_text->setFocus();
}

// accept() is virtual, so Enter runs the derived dialog's conversion and model check, not just
// QDialog's closing. Other keys go to QDialog, where Esc rejects.
void EnterConfirmsDialog::keyPressEvent(QKeyEvent *event) {
    if (IsEnter(event))
        accept();
    else
        QDialog::keyPressEvent(event);
}

NewPerDayDialog::NewPerDayDialog(int current, QWidget *parent)
    : QDialog(parent), m_number(new QSpinBox(this)) {
    setObjectName(QStringLiteral("newPerDayDialog"));
    setWindowTitle(ToQt(u8"1日に新しく覚える数"));
    m_number->setObjectName(QStringLiteral("newPerDay"));
    // The range comes before the value because a new spin box stops at 99 and would cut a larger
    // number. A `current` outside the range is clamped to its nearer end.
    m_number->setRange(0, review::kMaxNewPerDay);
    m_number->setValue(current);
    m_number->selectAll();
    auto *row = new QHBoxLayout;
    row->addWidget(PlainLabel(ToQt(u8"今日の復習で1日に新しく出す問題の数:"), this));
    row->addWidget(m_number);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

// The spin box keeps its number after Cancel too, so the caller has to look at the result of
// exec() before using it.
int NewPerDayDialog::Value() const { return m_number->value(); }

SpeechDialog::SpeechDialog(const std::vector<SpeechVoice> &voices, const SpeechChoice &choice,
                           QWidget *parent)
    : QDialog(parent), m_voice(new QComboBox(this)), m_rate(new QSpinBox(this)) {
    setWindowTitle(ToQt(u8"読み上げの言語と速さ"));
    m_voice->setObjectName(QStringLiteral("speechVoice"));
    // The item's text is for the user; its data, the language, is what Choice() returns. Both
    // parts go into one arg() call, so a "%2" within a voice's name is not replaced.
    for (const SpeechVoice &voice : voices)
        m_voice->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(voice.name),
                                                       QString::fromStdString(voice.language)),
                         QString::fromStdString(voice.language));
    // Voices are matched by language alone: when two share it, the first one in the list is
    // selected.
    int current = m_voice->findData(QString::fromStdString(choice.language));
    if (current < 0) {
        // A stored language the voices no longer have stays choosable as it is.
        m_voice->addItem(QString::fromStdString(choice.language), QString::fromStdString(choice.language));
        current = m_voice->count() - 1;
    }
    m_voice->setCurrentIndex(current);

    m_rate->setObjectName(QStringLiteral("speechRate"));
    // Set before the value, which would otherwise be clamped to the spin box's default range of 0
    // to 99.
    m_rate->setRange(kMinSpeechRate, kMaxSpeechRate);
    m_rate->setSingleStep(10);
    m_rate->setValue(choice.rate);
    auto *normal = new QPushButton(ToQt(u8"標準の速さ"), this);
    connect(normal, &QPushButton::clicked, this, [this] { m_rate->setValue(kNormalSpeechRate); });

    auto *grid = new QGridLayout;
    grid->addWidget(PlainLabel(ToQt(u8"言語:"), this), 0, 0);
    grid->addWidget(m_voice, 0, 1, 1, 2);
    grid->addWidget(PlainLabel(ToQt(u8"速さ (1分間の語数):"), this), 1, 0);
    grid->addWidget(m_rate, 1, 1);
    grid->addWidget(normal, 1, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

SpeechChoice SpeechDialog::Choice() const {
    // There is a current item even with an empty voice list, since the constructor then adds the
    // stored language. The `choice` given to the constructor is not changed.
    return {m_voice->currentData().toString().toStdString(), m_rate->value()};
}
