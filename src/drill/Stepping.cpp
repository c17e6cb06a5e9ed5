#include "view/PocopocoView.h"

#include <algorithm>
#include <string>

#include "dictionary/PathKind.h"
#include "drill/DrillText.h"
#include "platform/Text.h"

namespace {
// Rows above the first item while the list shows the practice file.
constexpr int kPracticeFileHeaderRows = 3;

void ShowNoDictionaryMessage(CPocopocoView &view) {
    AfxMessageBox(
        view,
        Sjis(u8"まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください"));
}

void ShowEmptySequenceMessage(CPocopocoView &view) {
    AfxMessageBox(view, Sjis(u8"表示すべき行がありません"));
}

// A stale sequence is built again from the dictionary; the position stays where it was
// unless a restart is due.
void Rebuild(CPocopocoView &view) {
    if (view.m_listContent != 1) {
        view.LoadListFile(view.m_dictPath);
        view.m_listContent = 1;
    }
    view.BuildPracticeSet();
    if (view.m_restartPending == 1) {
        view.FindStartPosition();
        view.m_restartPending = 0;
    }
}

void ShowItem(CPocopocoView &view, int index) {
    view.Form().SetDlgItemText(IDC_DRILL_BOX, drill::ShownText(view.m_practiceLines[index]));
}

// Moves the list selection by one entry, staying inside the list; false without a selection.
bool MoveListSelection(CPocopocoView &view, int delta) {
    const int s = view.m_dictList.GetCurSel();
    const int n = view.m_dictList.GetCount();
    if (s < 0 || s >= n)
        return false;
    view.m_dictList.SetCurSel(std::clamp(s + delta, 0, n - 1));
    view.ShowLineLabel();
    return true;
}

// The list follows the step: the item's line, or its row in the practice file view.
void FollowInList(CPocopocoView &view) {
    if (view.m_listContent == 1) {
        view.SelectItemLine(view.m_practicePos);
        view.ShowLineLabel();
    } else if (view.m_listContent == 2) {
        view.m_dictList.SetCurSel(view.m_practicePos + kPracticeFileHeaderRows);
    }
}

// What Enter and Down do after the step, whether it showed an item or a message.
void FollowUpForwardStep(CPocopocoView &view) {
    FollowInList(view);
    if (view.m_listContent == 3) {
        view.UpdateCountFile();
        view.RefreshCountReport();
    }
    view.FocusPathBox();
}
} // namespace

void CPocopocoView::StepForward() {
    m_editing = 0;
    if (GetPathKind(m_dictPath.c_str()) != 1) {
        ShowNoDictionaryMessage(*this);
        return;
    }
    if (m_practiceStale == 1) {
        Rebuild(*this);
    } else {
        ++m_practicePos;
        if (m_practicePos >= m_practiceCount)
            m_practicePos = 0;
    }
    if (m_practiceCount <= 0) {
        ShowEmptySequenceMessage(*this);
        return;
    }
    if (m_practicePos < 0 || m_practicePos >= m_practiceCount) {
        // A rebuild without restart shortened the sequence; the next step wraps to item 0.
        AfxMessageBox(*this, "error 8017");
        m_practiceStale = 0;
        return;
    }
    ShowItem(*this, m_practicePos);
    ++m_pendingSteps;
    m_practiceStale = 0;
}

void CPocopocoView::OnEnter() {
    if (m_editing == 1) {
        CommitLineEdit();
        return;
    }
    StepForward();
    FollowUpForwardStep(*this);
}

void CPocopocoView::OnDown() {
    if (m_form.GetFocusId() == IDC_DICT_LIST) {
        MoveListSelection(*this, +1);
        return;
    }
    StepForward();
    FollowUpForwardStep(*this);
}

void CPocopocoView::OnUp() {
    m_editing = 0;
    if (m_form.GetFocusId() == IDC_DICT_LIST) {
        MoveListSelection(*this, -1);
        return;
    }
    if (GetPathKind(m_dictPath.c_str()) != 1) {
        ShowNoDictionaryMessage(*this);
        return;
    }
    if (m_practiceStale == 1) {
        Rebuild(*this);
    } else {
        --m_practicePos;
        if (m_practicePos < 0)
            m_practicePos = m_practiceCount - 1;
    }
    if (m_practiceCount <= 0) {
        ShowEmptySequenceMessage(*this);
        return;
    }
    // A rebuild that shortened the sequence can leave the position past its end: show the
    // last item rather than a left-over one.
    if (m_practicePos >= m_practiceCount || m_practicePos < 0)
        m_practicePos = m_practiceCount - 1;
    ShowItem(*this, m_practicePos);
    FollowInList(*this);
    FocusPathBox();
}

void CPocopocoView::SelectItemLine(int index) {
    if (m_listContent != 1)
        return;
    const int n = m_dictList.GetCount();
    if (index < 0 || index > m_practiceCount - 1)
        return;
    const int line = m_practiceLineNo[index];
    m_dictList.SetCurSel(line < 0 ? 0 : line > n - 1 ? n - 1 : line);
}

void CPocopocoView::ShowLineLabel() {
    const int s = m_dictList.GetCurSel();
    if (s >= 0)
        m_form.SetDlgItemText(IDC_LINE_LABEL, Format(Sjis(u8"  %d行目").c_str(), s + 1));
}

void CPocopocoView::FocusPathBox() {
    m_form.GetDlgItem(IDC_DICT_FIELD)->SetFocus();
}
