#include "view/PocopocoView.h"

void CPocopocoView::OnBoxTextColor() {}
void CPocopocoView::OnBoxBackColor() {}
void CPocopocoView::OnBoxFont() {}
void CPocopocoView::OnListTextColor() {}
void CPocopocoView::OnListBackColor() {}
void CPocopocoView::OnListFont() {}
void CPocopocoView::OnResetColors() {}

void CPocopocoView::ApplyFont(int which) {
    if (!m_desktop.CanCreateFont(m_logFont)) {
        m_desktop.MessageBox("Unable to create font", "Error", MbButtons::ok, MbIcon::none);
        return;
    }
    (which == 0 ? static_cast<CWnd &>(m_drillBox) : static_cast<CWnd &>(m_dictList)).SetFont(m_logFont);
}

void CPocopocoView::OnCtlColor() {
    m_drillBox.SetColors(m_boxBrush, m_boxTextColor);
    m_dictList.SetColors(m_listBrush, m_listTextColor);
}
