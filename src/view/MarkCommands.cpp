#include "view/DrillView.h"

namespace {
// The menu mark commands cover every line; MarkLines keeps them to the dictionary's body.
constexpr int kLastLine = 1000000;
} // namespace

void DrillView::MarkAllLines(LineKind kind, bool putMark) {
    if (m_dictionary.MarkLines(0, kLastLine, kind, putMark))
        m_practice.MarkStale();
    EndLineEdit();
}

void DrillView::MarkLineRange(bool putMark) {
    const std::optional<LineRange> range = m_dictionary.AskLineRange();
    if (!range)
        return;
    if (m_dictionary.MarkLines(range->first, range->last, range->kind, putMark))
        m_practice.MarkStale();
    EndLineEdit();
}

void DrillView::OnMarkWords() { MarkAllLines(LineKind::words, true); }
void DrillView::OnUnmarkWords() { MarkAllLines(LineKind::words, false); }
void DrillView::OnMarkExamples() { MarkAllLines(LineKind::examples, true); }
void DrillView::OnUnmarkExamples() { MarkAllLines(LineKind::examples, false); }
void DrillView::OnMarkAll() { MarkAllLines(LineKind::wordsAndExamples, true); }
void DrillView::OnUnmarkAll() { MarkAllLines(LineKind::wordsAndExamples, false); }
void DrillView::OnMarkRange() { MarkLineRange(true); }
void DrillView::OnUnmarkRange() { MarkLineRange(false); }

// The line label names the selected line, also after F5 moved the selection down.
void DrillView::OnToggleAsterisk() {
    if (!m_dictionary.ToggleAsterisk())
        return;
    m_practice.MarkStale();
    ShowLineLabel();
    FocusPathBox();
}

void DrillView::OnToggleStartMark() {
    if (!m_dictionary.ToggleStartMark())
        return;
    m_practice.MarkStale();
    ShowLineLabel();
}

// The restored lines are a change like a mark: the sequence is built again at the next step.
bool DrillView::OnUndo() {
    if (m_editing)
        return false;
    if (m_dictionary.Undo()) {
        m_practice.MarkStale();
        ShowLineLabel();
    }
    return true;
}

bool DrillView::OnRedo() {
    if (m_editing)
        return false;
    if (m_dictionary.Redo()) {
        m_practice.MarkStale();
        ShowLineLabel();
    }
    return true;
}
