#include "view/PocopocoView.h"

namespace {
// The menu mark commands cover every line; MarkLines keeps them to the dictionary's body.
constexpr int kLastLine = 1000000;
} // namespace

void CPocopocoView::OnMarkWords() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::words, true))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnUnmarkWords() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::words, false))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnMarkExamples() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::examples, true))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnUnmarkExamples() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::examples, false))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnMarkAll() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::wordsAndExamples, true))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnUnmarkAll() {
    if (m_dictionary.MarkLines(0, kLastLine, LineKind::wordsAndExamples, false))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnMarkRange() {
    const std::optional<LineRange> range = m_dictionary.AskLineRange();
    if (!range)
        return;
    if (m_dictionary.MarkLines(range->first, range->last, range->kind, true))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnUnmarkRange() {
    const std::optional<LineRange> range = m_dictionary.AskLineRange();
    if (!range)
        return;
    if (m_dictionary.MarkLines(range->first, range->last, range->kind, false))
        m_practice.MarkStale();
    m_editing = false;
}

void CPocopocoView::OnToggleAsterisk() {
    if (!m_dictionary.ToggleAsterisk())
        return;
    m_practice.MarkStale();
    FocusPathBox();
}

void CPocopocoView::OnToggleStartMark() {
    if (m_dictionary.ToggleStartMark())
        m_practice.MarkStale();
}
