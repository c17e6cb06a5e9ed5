#include "view/PocopocoView.h"

// Each colour and font command ends an open line edit only when the learner chose something.

void CPocopocoView::OnBoxTextColor() {
    if (m_appearance.ChangeTextColor(Painted::drillBox, m_settings))
        m_editing = false;
}

void CPocopocoView::OnBoxBackColor() {
    if (m_appearance.ChangeBackColor(Painted::drillBox, m_settings))
        m_editing = false;
}

void CPocopocoView::OnListTextColor() {
    if (m_appearance.ChangeTextColor(Painted::list, m_settings))
        m_editing = false;
}

void CPocopocoView::OnListBackColor() {
    if (m_appearance.ChangeBackColor(Painted::list, m_settings))
        m_editing = false;
}

void CPocopocoView::OnBoxFont() {
    if (m_appearance.ChangeFont(Painted::drillBox, m_settings)) {
        m_layout.OnBoxFontChanged(m_form, m_desktop);
        m_editing = false;
    }
}

void CPocopocoView::OnListFont() {
    if (m_appearance.ChangeFont(Painted::list, m_settings))
        m_editing = false;
}

void CPocopocoView::OnResetColors() {
    m_appearance.ResetColors(m_settings);
    m_editing = false;
}
