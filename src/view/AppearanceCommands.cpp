/*
 * Hands the view's colour and font commands to m_appearance, which changes the controls and stores
 * the choice through m_settings; its bool result decides what the view does next.
 */
#include "view/DrillView.h"

// Each colour and font command ends an open line edit only when the learner chose something.

void DrillView::OnBoxTextColor() {
    if (m_appearance.ChangeTextColor(Painted::drillBox, m_settings))
        EndLineEdit();
}

void DrillView::OnBoxBackColor() {
    if (m_appearance.ChangeBackColor(Painted::drillBox, m_settings))
        EndLineEdit();
}

void DrillView::OnListTextColor() {
    if (m_appearance.ChangeTextColor(Painted::list, m_settings))
        EndLineEdit();
}

void DrillView::OnListBackColor() {
    if (m_appearance.ChangeBackColor(Painted::list, m_settings))
        EndLineEdit();
}

void DrillView::OnBoxFont() {
    if (m_appearance.ChangeFont(Painted::drillBox, m_settings)) {
        // Only the box's font is passed on to the layout; a new list font leaves the layout alone.
        m_layout.OnBoxFontChanged(m_form, m_desktop);
        EndLineEdit();
    }
}

void DrillView::OnListFont() {
    if (m_appearance.ChangeFont(Painted::list, m_settings))
        EndLineEdit();
}

void DrillView::OnResetColors() {
    // There is no dialog to cancel here, so the edit ends unconditionally.
    m_appearance.ResetColors(m_settings);
    EndLineEdit();
}
