#include "view/DrillView.h"

#include <algorithm>
#include <string>

#include "drill/DrillText.h"
#include "platform/Text.h"
#include "view/Texts.h"

namespace {
// Rows above the first item while the list shows the practice file.
constexpr int kPracticeFileHeaderRows = 3;
} // namespace

void DrillView::Rebuild() {
    if (!m_dictionary.IsShown()) {
        LoadListFile(m_dictionary.Path());
        m_dictionary.SetContent(ListContent::dictionary);
    }
    BuildPracticeSet();
    if (m_practice.IsRestartPending()) {
        // Today's misses and review are drilled from the first; the whole dictionary from its "+"
        // line.
        if (m_selection != Selection::wholeDictionary)
            m_practice.SetPosition(0);
        else
            m_practice.FindStartPosition(ReadOptions().japaneseFirst);
        m_practice.RestartDone();
        // A sequence started over is a new round.
        m_round = {};
        ShowScore();
    }
}

bool DrillView::MoveInSequence(void (PracticeSequence::*move)()) {
    if (!m_dictionary.Exists()) {
        ShowMessage(*this, texts::NoDictionaryYet());
        return false;
    }
    if (m_practice.IsStale())
        Rebuild();
    else
        (m_practice.*move)();
    if (m_practice.Count() <= 0) {
        ShowMessage(*this, Sjis(u8"表示すべき行がありません"));
        return false;
    }
    return true;
}

// Moves the list selection by one entry, staying inside the list; false without a selection.
bool DrillView::MoveListSelection(int delta) {
    const std::optional<int> s = m_dictList.Selected();
    if (!s)
        return false;
    m_dictList.Select(std::clamp(*s + delta, 0, m_dictList.GetCount() - 1));
    ShowLineLabel();
    return true;
}

// The list follows the step: the item's line, or its row in the practice file view.
void DrillView::FollowInList() {
    if (m_dictionary.Content() == ListContent::dictionary) {
        SelectItemLine(m_practice.Position());
        ShowLineLabel();
    } else if (m_dictionary.Content() == ListContent::practiceFile) {
        m_dictList.Select(m_practice.Position() + kPracticeFileHeaderRows);
    }
}

// What Enter and Down do after the step, whether it showed an item or a message.
void DrillView::FollowUpForwardStep() {
    FollowInList();
    if (m_dictionary.Content() == ListContent::countReport) {
        m_counter.UpdateCountFile(m_desktop);
        RefreshReport();
    }
    FocusPathBox();
}

// The report's last lines made again, and the list told which changed. The list may still show
// what it showed before a report whose batch failed: the report is then made whole.
void DrillView::RefreshReport() {
    const bool shown = m_dictList.Shows(m_ownLines);
    if (!shown)
        m_ownLines.clear();
    LinesUpdate update;
    const auto tellList = [&] {
        if (shown)
            m_dictList.Follow(update);
        else if (!update.Empty())
            m_dictList.Show(m_ownLines, TextEncoding::shiftJis);
    };
    try {
        m_counter.RefreshCountReport(m_ownLines, update);
    } catch (const FileError &) {
        tellList();
        throw;
    }
    tellList();
    m_dictList.Select(m_dictList.GetCount() - 1);
}

void DrillView::StepForward() {
    EndLineEdit();
    const bool moves = !m_practice.IsStale();
    const int before = m_practice.Position();
    if (!MoveInSequence(&PracticeSequence::Advance))
        return;
    if (m_practice.Position() < 0 || m_practice.Position() >= m_practice.Count()) {
        // A rebuild without restart shortened the sequence; the next step wraps to item 0.
        ShowMessage(*this, "error 8017");
        return;
    }
    ShowItem(m_practice.Position());
    m_counter.CountStep();
    m_counter.WriteWhenDue(m_desktop);
    if (m_practice.IsAnswer(m_practice.Position()))
        m_gradable = m_practice.Position();
    // Back at the first item: the round is over.
    if (moves && m_practice.Position() < before && m_selfGrading)
        EndRound();
}

void DrillView::OnEnter() {
    if (m_editing) {
        CommitLineEdit();
        return;
    }
    GradeShownAnswer(true);
    StepForward();
    FollowUpForwardStep();
}

void DrillView::OnDown() {
    if (m_form.GetFocusId() == Control::dictionaryList) {
        MoveListSelection(+1);
        return;
    }
    GradeShownAnswer(true);
    StepForward();
    FollowUpForwardStep();
}

void DrillView::OnUp() {
    EndLineEdit();
    if (m_form.GetFocusId() == Control::dictionaryList) {
        MoveListSelection(-1);
        return;
    }
    if (!MoveInSequence(&PracticeSequence::StepBack))
        return;
    // A rebuild that shortened the sequence can leave the position past its end: show the
    // last item rather than a left-over one.
    if (m_practice.Position() >= m_practice.Count() || m_practice.Position() < 0)
        m_practice.SetPosition(m_practice.Count() - 1);
    ShowItem(m_practice.Position());
    FollowInList();
    FocusPathBox();
}

void DrillView::OnOptionClicked() {
    // The new options take effect at the next step, which starts over with the whole dictionary.
    PractiseWholeDictionary();
}

void DrillView::OnListDoubleClick() {
    if (!m_dictionary.IsShown())
        return;
    const std::optional<int> s = m_dictList.Selected();
    if (!s)
        return;
    // The list already shows the dictionary, so the build needs no reload.
    if (m_practice.IsStale())
        BuildPracticeSet();
    const int item = m_practice.FindItemOfLine(*s);
    m_practice.SetPosition(std::max(item, 0));
    if (item < 0) {
        ShowMessage(*this, Sjis(u8"ダブルクリックした行がラジオボタンの設定と一致していません"));
        return;
    }
    ShowItem(item);
    FocusPathBox();
}

void DrillView::OnListSelectionChanged() {
    ShowLineLabel();
    // Choosing another line ends an open line edit.
    EndLineEdit();
}

void DrillView::OnClockTick() {
    if (!m_startRefused)
        m_counter.WriteWhenDue(m_desktop);
}
