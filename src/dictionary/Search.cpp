#include "view/PocopocoView.h"
#include "dictionary/SearchDlg.h"

void CPocopocoView::RunSearch() {}
void CPocopocoView::OnFind() {}
void CPocopocoView::OnFindMenu() {}
void CPocopocoView::OnFindNext() {}
void CPocopocoView::OnFindPrevious() {}
bool CPocopocoView::LineMatches(const std::string &) const { return false; }
CSearchDlg::CSearchDlg(CPocopocoView &view) : m_edit(m_controls.Add<CEdit>(IDC_TEXT)), m_matchCase(m_controls.Add<CButton>(IDC_MATCH_CASE, std::string(), CButton::Kind::checkBox)), m_view(view) {}
int CSearchDlg::DoModal() { return IDCANCEL; }
bool CSearchDlg::OnInitDialog() { return true; }
bool CSearchDlg::OnOK() { return true; }
