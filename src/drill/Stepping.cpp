#include "view/PocopocoView.h"

void CPocopocoView::OnEnter() {}
void CPocopocoView::OnDown() {}
void CPocopocoView::OnUp() {}
void CPocopocoView::StepForward() {}
void CPocopocoView::ShowLineLabel() {}
void CPocopocoView::SelectItemLine(int) {}
void CPocopocoView::FocusPathBox() { m_form.GetDlgItem(IDC_DICT_FIELD)->SetFocus(); }
