#include "view/PocopocoView.h"

#include "drill/DrillText.h"
#include "platform/Text.h"

void CPocopocoView::OnOptionClicked() {
    // The new options take effect at the next step, which starts over.
    m_practiceStale = 1;
    m_restartPending = 1;
}

void CPocopocoView::OnListDblClk() {
    if (m_listContent != 1)
        return;
    const int s = m_dictList.GetCurSel();
    if (s < 0 || s >= m_dictList.GetCount())
        return;
    // The list already shows the dictionary, so the build needs no reload.
    if (m_practiceStale == 1)
        BuildPracticeSet();
    m_practicePos = 0;
    for (int i = 0; i < m_practiceCount; ++i) {
        if (m_practiceLineNo[i] == s) {
            m_practicePos = i;
            m_form.SetDlgItemText(IDC_DRILL_BOX, drill::ShownText(m_practiceLines[i]));
            FocusPathBox();
            return;
        }
    }
    AfxMessageBox(*this, Sjis(u8"ダブルクリックした行がラジオボタンの設定と一致していません"));
}

void CPocopocoView::OnShowPracticeFile() {
    OfferDictionarySave();
    m_dictList.SetRedraw(false);
    m_dictList.ResetContent();
    m_dictList.AddString("");
    m_dictList.AddString(Format(Sjis(u8"合計 %d 行").c_str(), m_practiceCount));
    m_dictList.AddString("");
    for (int k = 0; k < m_practiceCount; ++k)
        m_dictList.AddString(m_practiceLines[k]);
    m_dictList.SetRedraw(true);
    m_form.SetDlgItemText(IDC_LINE_LABEL, "");
    m_form.SetDlgItemText(IDC_STATUS_LABEL, Sjis(u8"練習ファイルを表示しています"));
    m_listContent = 2;
    m_editing = 0;
}

void CPocopocoView::OnListSelChange() {
    ShowLineLabel();
    // Choosing another line ends an open line edit.
    m_editing = 0;
}
