/*
 * Runs the drill form: command ids go to their handlers, and the other methods carry text and
 * state between the practice set, the list, the drill box and the labels. BuildPracticeSet turns
 * the dictionary's lines and the radio buttons into items, ShowItem puts one of them in the box,
 * SelectItemLine moves the list to its line and ShowLineLabel names the line selected.
 * BuildPracticeSet and SelectItemLine do nothing unless a dictionary is shown.
 */
#include "view/PocopocoView.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "drill/DrillText.h"
#include "platform/Clock.h"
#include "platform/DayNumber.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "view/Texts.h"

namespace {
// Creates the form's controls once, before the first reference into it is taken.
CForm &Built(CForm &form, DialogBaseUnits units) {
    CreateFormControls(form, units);
    return form;
}

// The cast is unchecked: the id must belong to a control that exists and was created as a T.
template <class T> T &ControlOf(CForm &form, int id) { return static_cast<T &>(*form.GetDlgItem(id)); }
} // namespace

int AfxMessageBox(CPocopocoView &view, const std::string &text, MbButtons buttons) {
    return AfxMessageBox(view.GetDesktop(), text, buttons);
}

// Members are initialized in the order the class declares them, not the order written here. m_form
// must be declared before m_helpLabel, whose initializer creates the controls through Built, and
// m_helpLabel before m_dictList and m_drillBox, which look theirs up. m_appearance, which takes
// both, and m_dictionary, which takes the list, must come later still.
CPocopocoView::CPocopocoView(ViewDesktop &desktop, DialogBaseUnits units)
    : m_desktop(desktop), m_helpLabel(ControlOf<CStatic>(Built(m_form, units), IDC_HELP_LABEL)),
      m_dictList(ControlOf<CListBox>(m_form, IDC_DICT_LIST)),
      m_drillBox(ControlOf<CEdit>(m_form, IDC_DRILL_BOX)), m_appearance(desktop, m_drillBox, m_dictList),
      m_speaker(desktop), m_dictionary(m_dictList, desktop) {
    // Two starts give two random orders.
    m_practice.SeedRandom(StartSeed());
}

// True means that the id is known, not that the handler changed something; the results of handlers
// that return one are dropped here.
bool CPocopocoView::OnCommand(int id) {
    switch (id) {
    case ID_ENTER: OnEnter(); break;
    case ID_DOWN: OnDown(); break;
    case ID_UP: OnUp(); break;
    case ID_FILE_OPEN: OnChooseDictionary(); break;
    case ID_SHOW_CURRENT_DICTIONARY:
    case ID_SHOW_CURRENT_DICTIONARY_KEY: OnShowCurrentDictionary(); break;
    case ID_SHOW_PRACTICE_FILE: OnShowPracticeFile(); break;
    case ID_CLEAR_LIST: OnClearList(); break;
    case ID_SHOW_MANUAL: OnShowManual(); break;
    case ID_BOX_TEXT_COLOR: OnBoxTextColor(); break;
    case ID_BOX_BACK_COLOR: OnBoxBackColor(); break;
    case ID_BOX_FONT: OnBoxFont(); break;
    case ID_LIST_TEXT_COLOR: OnListTextColor(); break;
    case ID_LIST_BACK_COLOR: OnListBackColor(); break;
    case ID_LIST_FONT: OnListFont(); break;
    case ID_RESET_COLORS: OnResetColors(); break;
    case ID_SPEAK_FOREIGN_PART: OnSpeakForeignPart(); break;
    case ID_SPEAK_AUTOMATICALLY: OnToggleSpeakAutomatically(); break;
    case ID_SPEECH_SETTINGS: OnSpeechSettings(); break;
    case ID_MARK_WORDS: OnMarkWords(); break;
    case ID_UNMARK_WORDS: OnUnmarkWords(); break;
    case ID_MARK_EXAMPLES: OnMarkExamples(); break;
    case ID_UNMARK_EXAMPLES: OnUnmarkExamples(); break;
    case ID_MARK_RANGE: OnMarkRange(); break;
    case ID_UNMARK_RANGE: OnUnmarkRange(); break;
    case ID_MARK_ALL: OnMarkAll(); break;
    case ID_UNMARK_ALL: OnUnmarkAll(); break;
    case ID_FIND_MENU: OnFindMenu(); break;
    case ID_FIND: OnFind(); break;
    case ID_FIND_NEXT: OnFindNext(); break;
    case ID_FIND_PREVIOUS: OnFindPrevious(); break;
    case ID_SHOW_ENTER_COUNT: OnShowEnterCount(); break;
    case ID_SHOW_PRACTICE_CALENDAR: OnShowPracticeCalendar(); break;
    case ID_EDIT_LINE: OnEditLine(); break;
    case ID_TOGGLE_ASTERISK: OnToggleAsterisk(); break;
    case ID_TOGGLE_START_MARK: OnToggleStartMark(); break;
    case ID_CORRECT_COUNT: OnCorrectCount(); break;
    case ID_RELOCATE_COUNT_FILE: OnRelocateCountFile(); break;
    case ID_GRADE_RIGHT: OnGradeRight(); break;
    case ID_GRADE_WRONG: OnGradeWrong(); break;
    case ID_PRACTICE_MISSES: OnPracticeMisses(); break;
    case ID_HIDE_ANSWERS: OnToggleHideAnswers(); break;
    case ID_SELF_GRADING: OnToggleSelfGrading(); break;
    case ID_TODAYS_REVIEW: OnTodaysReview(); break;
    case ID_NEW_PER_DAY: OnNewPerDay(); break;
    case ID_CANCEL_LINE_EDIT: OnCancelLineEdit(); break;
    case ID_UNDO: OnUndo(); break;
    case ID_REDO: OnRedo(); break;
    default: return false;
    }
    return true;
}

// These four handlers report for themselves whether they took the key, so their answer is passed
// on. Any other id counts as taken as soon as OnCommand knows it.
bool CPocopocoView::OnKeyCommand(int id) {
    switch (id) {
    case ID_GRADE_WRONG: return OnGradeWrong();
    case ID_CANCEL_LINE_EDIT: return OnCancelLineEdit();
    case ID_UNDO: return OnUndo();
    case ID_REDO: return OnRedo();
    default: return OnCommand(id);
    }
}

void CPocopocoView::OnSize(int cx, int cy) { m_layout.OnSize(m_form, m_desktop, cx, cy); }

// The status is set after the load, so an exception from the load leaves the old text standing.
void CPocopocoView::LoadListFile(const std::string &path) {
    m_dictionary.LoadListFile(path);
    SetStatus(texts::DictionaryShown());
}

// Only one button of each pair is asked, since its being off means the other choice. With neither
// kind button checked, kind keeps the default of PracticeOptions.
PracticeOptions CPocopocoView::ReadOptions() const {
    PracticeOptions o;
    if (m_form.IsDlgButtonChecked(IDC_KIND_WORDS) == BST_CHECKED)
        o.kind = ItemKind::words;
    else if (m_form.IsDlgButtonChecked(IDC_KIND_EXAMPLES) == BST_CHECKED)
        o.kind = ItemKind::examples;
    o.markedOnly = m_form.IsDlgButtonChecked(IDC_MARKED_ONLY) == BST_CHECKED;
    o.japaneseFirst = m_form.IsDlgButtonChecked(IDC_JAPANESE_FIRST) == BST_CHECKED;
    o.randomOrder = m_form.IsDlgButtonChecked(IDC_RANDOM_ORDER) == BST_CHECKED;
    return o;
}

void CPocopocoView::BuildPracticeSet() {
    if (!m_dictionary.IsShown())
        return;
    PracticeOptions options = ReadOptions();
    // Today's review puts its pairs in an order of its own.
    if (m_selection == Selection::todaysReview)
        options.randomOrder = false;
    m_practice.BuildPracticeSet(m_dictionary.Lines(), options, m_desktop, m_dictionary.Encoding());
    if (m_selection == Selection::todaysReview) {
        // There is one key for each pair, in the order of the set just built; the items of pair k
        // start at 2 * k.
        const std::vector<std::string> keys = PairKeys();
        if (!m_reviewPlanned)
            PlanTodaysReview(keys);
        // Maps each key to its pair's first item; emplace keeps the first of equal keys. For keys
        // A, B, C and review keys C, X, A, chosen becomes 4, 0: the review's order decides, and X,
        // which the present options left out, is skipped. The views point into keys, which must
        // stay unchanged while the map is in use.
        std::unordered_map<std::string_view, int> firstItems;
        firstItems.reserve(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            firstItems.emplace(keys[k], static_cast<int>(2 * k));
        std::vector<int> chosen;
        chosen.reserve(m_reviewKeys.size());
        for (const std::string &key : m_reviewKeys) {
            const auto found = firstItems.find(key);
            if (found != firstItems.end())
                chosen.push_back(found->second);
        }
        m_practice.ArrangePairs(chosen);
    } else if (m_selection == Selection::todaysMisses) {
        // The day is read at each build, so a build after midnight looks for the new day's misses.
        // Pair keys are compared in UTF-8, whatever the dictionary's encoding.
        const std::vector<std::string> keys = m_review.MissedOn(m_dictionary.Path(), TodayDayNumber());
        const std::unordered_set<std::string_view> missed(keys.begin(), keys.end());
        m_practice.KeepPairs([&](int item) {
            return missed.contains(ToUtf8(m_practice.PairKey(item), m_practice.Encoding()));
        });
    }
}

// A caller that wants the answer graded must set m_gradable after this call, which clears it.
// ForeignItemOf(index) == index holds when the item is itself the foreign part, so the other half
// of a pair is not spoken.
void CPocopocoView::ShowItem(int index) {
    m_drillBox.SetTextEncoding(m_practice.Encoding());
    m_form.SetDlgItemText(IDC_DRILL_BOX, drill::ShownText(m_practice.Item(index)));
    // Only a forward step makes an answer gradable; the red sheet is lifted from the line of the
    // answer shown, and laid back when a question shows.
    m_gradable = -1;
    m_uncoveredLine = m_practice.IsAnswer(index) ? m_practice.LineOf(index) : -1;
    // Every step ends the speech of the one before; the automatic option speaks foreign parts.
    if (m_speaker.IsAutomatic() && m_practice.ForeignItemOf(index) == index)
        m_speaker.Speak(drill::ShownText(m_practice.Item(index)), m_practice.Encoding());
    else
        m_speaker.Stop();
}

void CPocopocoView::SelectItemLine(int index) {
    if (!m_dictionary.IsShown())
        return;
    const int n = m_dictList.GetCount();
    if (index < 0 || index > m_practice.Count() - 1)
        return;
    const int line = m_practice.LineOf(index);
    m_dictList.SetCurSel(line < 0 ? 0 : line > n - 1 ? n - 1 : line);
}

// The selection counts from 0 and the label from 1. With nothing selected the label keeps its old
// text.
void CPocopocoView::ShowLineLabel() {
    const int s = m_dictList.GetCurSel();
    if (s >= 0)
        m_form.SetDlgItemText(IDC_LINE_LABEL, Format(Sjis(u8"  %d行目").c_str(), s + 1));
}

void CPocopocoView::ShowDictionaryPath(const std::string &path) {
    // A UTF-8 name is shown as it is, whatever its characters; any other is shown in Shift-JIS.
    CWnd *field = m_form.GetDlgItem(IDC_DICT_FIELD);
    const TextEncoding encoding = DetectEncoding(path);
    field->SetTextEncoding(encoding);
    // The field's text starts with a blank, so it is not the path itself and cannot be used as
    // one.
    std::string text(1, ' ');
    text += encoding == TextEncoding::utf8 ? path : PathForDisplay(path);
    field->SetWindowText(text);
}

void CPocopocoView::FocusPathBox() { m_form.GetDlgItem(IDC_DICT_FIELD)->SetFocus(); }

void CPocopocoView::SetStatus(std::string_view text) { m_form.SetDlgItemText(IDC_STATUS_LABEL, text); }
