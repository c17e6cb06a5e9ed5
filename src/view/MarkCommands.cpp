#include "view/PocopocoView.h"

namespace {
// The menu mark commands cover every line; MarkLines keeps them to the dictionary's body.
constexpr int kLastLine = 1000000;
} // namespace

void CPocopocoView::MarkAllLines(LineKind kind, bool putMark) {
    if (m_dictionary.MarkLines(0, kLastLine, kind, putMark))
        m_practice.MarkStale();
    EndLineEdit();
}

void CPocopocoView::MarkLineRange(bool putMark) {
    const std::optional<LineRange> range = m_dictionary.AskLineRange();
    if (!range)
        return;
    if (m_dictionary.MarkLines(range->first, range->last, range->kind, putMark))
        m_practice.MarkStale();
    EndLineEdit();
}

void CPocopocoView::OnMarkWords() { MarkAllLines(LineKind::words, true); }
void CPocopocoView::OnUnmarkWords() { MarkAllLines(LineKind::words, false); }
void CPocopocoView::OnMarkExamples() { MarkAllLines(LineKind::examples, true); }
void CPocopocoView::OnUnmarkExamples() { MarkAllLines(LineKind::examples, false); }
void CPocopocoView::OnMarkAll() { MarkAllLines(LineKind::wordsAndExamples, true); }
void CPocopocoView::OnUnmarkAll() { MarkAllLines(LineKind::wordsAndExamples, false); }
void CPocopocoView::OnMarkRange() { MarkLineRange(true); }
void CPocopocoView::OnUnmarkRange() { MarkLineRange(false); }

// The line label names the selected line, also after F5 moved the selection down.
void CPocopocoView::OnToggleAsterisk() {
    if (!m_dictionary.ToggleAsterisk())
        return;
    m_practice.MarkStale();
    ShowLineLabel();
    FocusPathBox();
}

void CPocopocoView::OnToggleStartMark() {
    if (!m_dictionary.ToggleStartMark())
        return;
    m_practice.MarkStale();
    ShowLineLabel();
}

// The restored lines are a change like a mark: the sequence is built again at the next step.
bool CPocopocoView::OnUndo() {
    if (m_editing)
        return false;
    if (m_dictionary.Undo()) {
        m_practice.MarkStale();
        ShowLineLabel();
    }
    return true;
}

bool CPocopocoView::OnRedo() {
    if (m_editing)
        return false;
    if (m_dictionary.Redo()) {
        m_practice.MarkStale();
        ShowLineLabel();
    }
    return true;
}
