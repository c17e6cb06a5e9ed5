#include "platform/Controls.h"

#include <string>

CWnd::CWnd(CForm &form, int id, std::string text) : m_form(form), m_id(id), m_text(std::move(text)) {}

void CWnd::Notify(ControlChange change, int index) {
    if (m_form.m_observer)
        m_form.m_observer->OnControlChanged(*this, change, index);
}

void CWnd::SetWindowText(std::string_view text) {
    m_text.assign(text);
    Notify(ControlChange::text);
}

void CWnd::SetTextEncoding(TextEncoding encoding) {
    if (m_encoding == encoding)
        return;
    m_encoding = encoding;
    Notify(ControlChange::text);
}

void CWnd::MoveWindow(int x, int y, int width, int height) {
    m_rect = {x, y, x + width, y + height};
    Notify(ControlChange::geometry);
}

void CWnd::SetFont(const LOGFONT &font) {
    m_font = font;
    m_hasFont = true;
    Notify(ControlChange::font);
}

void CWnd::SetColors(COLORREF back, COLORREF text) {
    m_backColor = back;
    m_textColor = text;
    m_hasColors = true;
    Notify(ControlChange::colors);
}

void CWnd::ShowWindow(bool visible) {
    m_visible = visible;
    Notify(ControlChange::visibility);
}

void CWnd::SetFocus() { m_form.SetFocusId(m_id); }

bool CWnd::HasFocus() const { return m_form.GetFocusId() == m_id; }

CButton::CButton(CForm &form, int id, std::string text, Kind kind, int group)
    : CWnd(form, id, std::move(text)), m_kind(kind), m_group(group) {}

void CButton::SetCheck(int check) {
    if (m_kind == Kind::radio && check == BST_CHECKED) {
        for (int id : GetForm().ControlIds()) {
            auto *other = dynamic_cast<CButton *>(GetForm().GetDlgItem(id));
            if (other && other != this && other->m_kind == Kind::radio && other->m_group == m_group &&
                other->m_check != BST_UNCHECKED) {
                other->m_check = BST_UNCHECKED;
                other->Notify(ControlChange::check);
            }
        }
    }
    m_check = check;
    Notify(ControlChange::check);
}

std::string_view CListBox::GetText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)] : std::string_view();
}

void CListBox::NotifyList(ControlChange change, int index) {
    ++m_generation;
    if (m_redraw)
        Notify(change, index);
    else
        m_changedWhileOff = true;
}

int CListBox::AddString(std::string_view text) {
    m_items.push_back(text);
    const int index = GetCount() - 1;
    NotifyList(ControlChange::listInsert, index);
    return index;
}

int CListBox::InsertString(int index, std::string_view text) {
    if (index < 0 || index == GetCount())
        return AddString(text);
    if (index > GetCount())
        return LB_ERR;
    m_items.insert(static_cast<std::size_t>(index), text);
    if (m_sel >= index)
        ++m_sel;
    NotifyList(ControlChange::listInsert, index);
    return index;
}

int CListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    m_items.erase(static_cast<std::size_t>(index));
    if (m_sel == index)
        m_sel = LB_ERR;
    else if (m_sel > index)
        --m_sel;
    NotifyList(ControlChange::listDelete, index);
    return GetCount();
}

int CListBox::ReplaceString(int index, std::string_view text) {
    if (index < 0 || index >= GetCount())
        return LB_ERR;
    m_items.replace(static_cast<std::size_t>(index), text);
    if (m_sel == index)
        m_sel = LB_ERR;
    NotifyList(ControlChange::listDelete, index);
    NotifyList(ControlChange::listInsert, index);
    return index;
}

void CListBox::ResetContent() {
    m_items.clear();
    m_sel = LB_ERR;
    NotifyList(ControlChange::listReset, -1);
}

int CListBox::SetCurSel(int index) {
    m_sel = index >= 0 && index < GetCount() ? index : LB_ERR;
    Notify(ControlChange::selection, m_sel);
    return index >= 0 && index < GetCount() ? index : LB_ERR;
}

void CListBox::SetTextEncoding(TextEncoding encoding) {
    if (GetTextEncoding() == encoding)
        return;
    CWnd::SetTextEncoding(encoding);
    NotifyList(ControlChange::listReset, -1);
}

void CListBox::SetRedraw(bool redraw) {
    m_redraw = redraw;
    if (redraw && m_changedWhileOff) {
        m_changedWhileOff = false;
        Notify(ControlChange::listReset, -1);
    }
}

CWnd *CForm::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

void CForm::SetDlgItemText(int id, std::string_view text) {
    if (CWnd *w = GetDlgItem(id))
        w->SetWindowText(text);
}

std::string CForm::GetDlgItemText(int id) const {
    const CWnd *w = GetDlgItem(id);
    return w ? w->GetWindowText() : std::string();
}

int CForm::IsDlgButtonChecked(int id) const {
    auto *b = dynamic_cast<CButton *>(GetDlgItem(id));
    return b ? b->GetCheck() : BST_UNCHECKED;
}

void CForm::CheckDlgButton(int id, int check) {
    if (auto *b = dynamic_cast<CButton *>(GetDlgItem(id)))
        b->SetCheck(check);
}

void CForm::SetFocusId(int id) {
    m_focusId = id;
    if (m_observer) {
        if (CWnd *w = GetDlgItem(id))
            m_observer->OnControlChanged(*w, ControlChange::focus, -1);
    }
}
