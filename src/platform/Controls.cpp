/*
 * Holds the state of a form's controls and reports changes to the form's one observer. Setters
 * store the new value before they notify, so the observer can read it back from the control. A
 * list keeps only a pointer to lines owned elsewhere, so after changing them the owner has to pass
 * the update to Follow. The form's accessors find controls by id and pass over an id that has
 * none.
 */
#include "platform/Controls.h"

#include <string>

FormControl::FormControl(Form &form, ControlId id, std::string text)
    : m_form(form), m_id(id), m_text(std::move(text)) {}

void FormControl::Notify(ControlChange change, int index) {
    // Without an observer the change is stored all the same, just not announced.
    if (m_form.m_observer)
        m_form.m_observer->OnControlChanged(*this, change, index);
}

void FormControl::SetText(std::string_view text) {
    m_text.assign(text);
    Notify(ControlChange::text);
}

void FormControl::SetTextEncoding(TextEncoding encoding) {
    if (m_encoding == encoding)
        return;
    m_encoding = encoding;
    Notify(ControlChange::text);
}

void FormControl::SetGeometry(int x, int y, int width, int height) {
    // The last two values are edges, not sizes: x 10 with width 50 stores 60.
    m_rect = {x, y, x + width, y + height};
    Notify(ControlChange::geometry);
}

void FormControl::SetFont(const FontSpec &font) {
    m_font = font;
    m_hasFont = true;
    Notify(ControlChange::font);
}

void FormControl::SetColors(Rgb back, Rgb text) {
    m_backColor = back;
    m_textColor = text;
    m_hasColors = true;
    Notify(ControlChange::colors);
}

void FormControl::SetVisible(bool visible) {
    m_visible = visible;
    Notify(ControlChange::visibility);
}

void FormControl::SetFocus() { m_form.SetFocusId(m_id); }

bool FormControl::HasFocus() const { return m_form.GetFocusId() == m_id; }

Button::Button(Form &form, ControlId id, std::string text, Kind kind, int group)
    : FormControl(form, id, std::move(text)), m_kind(kind), m_group(group) {}

void Button::SetChecked(bool checked) {
    if (m_kind == Kind::radio && checked) {
        // The others are cleared and announced first, so the observer briefly sees no button of
        // the group checked rather than two.
        for (ControlId id : GetForm().ControlIds()) {
            auto *other = dynamic_cast<Button *>(GetForm().Find(id));
            if (other && other != this && other->m_kind == Kind::radio && other->m_group == m_group &&
                other->m_checked) {
                other->m_checked = false;
                other->Notify(ControlChange::check);
            }
        }
    }
    m_checked = checked;
    Notify(ControlChange::check);
}

const LineStore LineList::kNoLines;

std::string_view LineList::GetText(int index) const {
    return index >= 0 && index < GetCount() ? (*m_lines)[static_cast<std::size_t>(index)]
                                            : std::string_view();
}

void LineList::NotifyList(ControlChange change, int index) {
    // Raised before the notice, so an observer comparing generations already sees the lines as
    // changed.
    ++m_generation;
    Notify(change, index);
}

void LineList::Show(const LineStore &lines, TextEncoding encoding) {
    m_lines = &lines;
    m_sel.reset();
    // The call names the base class because the list's own override would announce a second reset.
    if (GetTextEncoding() != encoding)
        FormControl::SetTextEncoding(encoding);
    NotifyList(ControlChange::listReset, -1);
}

void LineList::ShowNothing() { Show(kNoLines, GetTextEncoding()); }

void LineList::Follow(const LinesUpdate &update) {
    if (update.whole) {
        m_sel.reset();
        NotifyList(ControlChange::listReset, -1);
        return;
    }
    for (const LinesUpdate::Line &line : update.lines) {
        if (line.inserted) {
            if (m_sel && *m_sel >= line.index)
                ++*m_sel;
            NotifyList(ControlChange::listInsert, line.index);
        } else {
            if (m_sel == line.index)
                m_sel.reset();
            NotifyList(ControlChange::listChange, line.index);
        }
    }
}

void LineList::Select(int index) {
    if (index >= 0 && index < GetCount())
        m_sel = index;
    else
        m_sel.reset();
    // -1 tells the observer that nothing is selected.
    Notify(ControlChange::selection, m_sel.value_or(-1));
}

void LineList::SetTextEncoding(TextEncoding encoding) {
    if (GetTextEncoding() == encoding)
        return;
    FormControl::SetTextEncoding(encoding);
    NotifyList(ControlChange::listReset, -1);
}

FormControl *Form::Find(ControlId id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

void Form::SetText(ControlId id, std::string_view text) {
    if (FormControl *w = Find(id))
        w->SetText(text);
}

std::string Form::TextOf(ControlId id) const {
    const FormControl *w = Find(id);
    return w ? w->Text() : std::string();
}

bool Form::IsChecked(ControlId id) const {
    // The cast gives null for a missing control and for one that is not a button; both read as
    // unchecked.
    auto *b = dynamic_cast<Button *>(Find(id));
    return b && b->IsChecked();
}

void Form::SetChecked(ControlId id, bool checked) {
    if (auto *b = dynamic_cast<Button *>(Find(id)))
        b->SetChecked(checked);
}

void Form::SetFocusId(ControlId id) {
    // Kept even when no control has this id; only the notice is skipped then.
    m_focusId = id;
    if (m_observer) {
        if (FormControl *w = Find(id))
            m_observer->OnControlChanged(*w, ControlChange::focus, -1);
    }
}
