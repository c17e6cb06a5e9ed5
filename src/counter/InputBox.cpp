#include "view/PocopocoView.h"
#include "counter/InputBox.h"

CInputBox::CInputBox(CPocopocoView &view) : m_number(m_controls.Add<CEdit>(IDC_NUMBER)), m_label1(m_controls.Add<CStatic>(IDC_LABEL1)), m_label2(m_controls.Add<CStatic>(IDC_LABEL2)), m_label3(m_controls.Add<CStatic>(IDC_LABEL3)), m_view(view) {}
int CInputBox::DoModal() { return IDCANCEL; }
bool CInputBox::OnInitDialog() { return true; }
bool CInputBox::OnOK() { return true; }
