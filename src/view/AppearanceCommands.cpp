#include "view/PocopocoView.h"

// Each colour and font command ends an open line edit only when the learner chose something.

void CPocopocoView::OnBoxTextColor() {
    if (m_appearance.ChangeTextColor(Painted::drillBox, m_settings))
        EndLineEdit();
}

void CPocopocoView::OnBoxBackColor() {
    if (m_appearance.ChangeBackColor(Painted::drillBox, m_settings))
        EndLineEdit();
}

void CPocopocoView::OnListTextColor() {
    if (m_appearance.ChangeTextColor(Painted::list, m_settings))
        EndLineEdit();
}

void CPocopocoView::OnListBackColor() {
    if (m_appearance.ChangeBackColor(Painted::list, m_settings))
        EndLineEdit();
}

void CPocopocoView::OnBoxFont() {
    if (m_appearance.ChangeFont(Painted::drillBox, m_settings)) {
        m_layout.OnBoxFontChanged(m_form, m_desktop);
        EndLineEdit();
    }
}

void CPocopocoView::OnListFont() {
    if (m_appearance.ChangeFont(Painted::list, m_settings))
        EndLineEdit();
}

void CPocopocoView::OnResetColors() {
    m_appearance.ResetColors(m_settings);
    EndLineEdit();
}
