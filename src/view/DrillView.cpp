/*
 * Routes the learner's commands to their handlers and carries a practice item from the
 * dictionary's lines to the screen. Run and RunKeyCommand pick the handler; BuildPracticeSet makes
 * the sequence from the form's options and then narrows it by m_selection; ShowItem and
 * SelectItemLine put one item into the drill box and select its line in the list. ShowItem also
 * resets m_gradable and m_uncoveredLine, on which grading and the hidden answers depend, so an
 * item put into the box another way would leave them stale.
 */
#include "view/DrillView.h"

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
Form &Built(Form &form, DialogBaseUnits units) {
    CreateFormControls(form, units);
    return form;
}

// The cast is unchecked: id must name a control that exists in the form and really is a T. The
// reference points into the form and is good only as long as the form keeps that control.
template <class T> T &ControlOf(Form &form, Control id) { return static_cast<T &>(*form.Find(id)); }
} // namespace

// GetDesktop() selects the overload that takes a desktop, so this does not call itself.
Answer ShowMessage(DrillView &view, const std::string &text, MessageButtons buttons) {
    return ShowMessage(view.GetDesktop(), text, buttons);
}

// Members are initialised in the order of their declaration, whatever the order written here.
// m_helpLabel is the first reference into the form, so Built stands in its initialiser; declaring
// another control reference ahead of it would look up a control before the form has any.
// m_appearance comes later still, because it is given the box and the list.
DrillView::DrillView(ViewDesktop &desktop, DialogBaseUnits units)
    : m_desktop(desktop), m_helpLabel(ControlOf<Label>(Built(m_form, units), Control::helpLabel)),
      m_dictList(ControlOf<LineList>(m_form, Control::dictionaryList)),
      m_drillBox(ControlOf<TextField>(m_form, Control::drillBox)),
      m_appearance(desktop, m_drillBox, m_dictList), m_speaker(desktop), m_dictionary(desktop) {
    m_dictionary.ShowIn(m_dictList);
    // Two starts give two random orders.
    m_practice.SeedRandom(StartSeed());
}

// The result says whether the view has a handler, not whether the handler did anything: what
// OnGradeWrong, OnCancelLineEdit, OnUndo and OnRedo return is dropped here. Command::about and
// Command::quit fall to the default and are left to the caller.
bool DrillView::Run(Command command) {
    switch (command) {
    case Command::enter: OnEnter(); break;
    case Command::down: OnDown(); break;
    case Command::up: OnUp(); break;
    case Command::chooseDictionary: OnChooseDictionary(); break;
    case Command::showCurrentDictionary:
    case Command::showCurrentDictionaryKey: OnShowCurrentDictionary(); break;
    case Command::showPracticeFile: OnShowPracticeFile(); break;
    case Command::clearList: OnClearList(); break;
    case Command::showManual: OnShowManual(); break;
    case Command::boxTextColor: OnBoxTextColor(); break;
    case Command::boxBackColor: OnBoxBackColor(); break;
    case Command::boxFont: OnBoxFont(); break;
    case Command::listTextColor: OnListTextColor(); break;
    case Command::listBackColor: OnListBackColor(); break;
    case Command::listFont: OnListFont(); break;
    case Command::resetColors: OnResetColors(); break;
    case Command::speakForeignPart: OnSpeakForeignPart(); break;
    case Command::speakAutomatically: OnToggleSpeakAutomatically(); break;
    case Command::speechSettings: OnSpeechSettings(); break;
    case Command::markWords: OnMarkWords(); break;
    case Command::unmarkWords: OnUnmarkWords(); break;
    case Command::markExamples: OnMarkExamples(); break;
    case Command::unmarkExamples: OnUnmarkExamples(); break;
    case Command::markRange: OnMarkRange(); break;
    case Command::unmarkRange: OnUnmarkRange(); break;
    case Command::markAll: OnMarkAll(); break;
    case Command::unmarkAll: OnUnmarkAll(); break;
    case Command::findMenu: OnFindMenu(); break;
    case Command::find: OnFind(); break;
    case Command::findNext: OnFindNext(); break;
    case Command::findPrevious: OnFindPrevious(); break;
    case Command::showEnterCount: OnShowEnterCount(); break;
    case Command::showPracticeCalendar: OnShowPracticeCalendar(); break;
    case Command::editLine: OnEditLine(); break;
    case Command::toggleAsterisk: OnToggleAsterisk(); break;
    case Command::toggleStartMark: OnToggleStartMark(); break;
    case Command::correctCount: OnCorrectCount(); break;
    case Command::relocateCountFile: OnRelocateCountFile(); break;
    case Command::gradeRight: OnGradeRight(); break;
    case Command::gradeWrong: OnGradeWrong(); break;
    case Command::practiceMisses: OnPracticeMisses(); break;
    case Command::hideAnswers: OnToggleHideAnswers(); break;
    case Command::selfGrading: OnToggleSelfGrading(); break;
    case Command::todaysReview: OnTodaysReview(); break;
    case Command::newPerDay: OnNewPerDay(); break;
    case Command::cancelLineEdit: OnCancelLineEdit(); break;
    case Command::undo: OnUndo(); break;
    case Command::redo: OnRedo(); break;
    default: return false;
    }
    return true;
}

// These four handlers report whether the command applied at this moment, and that answer decides
// who gets the key. For the rest, having a handler is enough to take it.
bool DrillView::RunKeyCommand(Command command) {
    switch (command) {
    case Command::gradeWrong: return OnGradeWrong();
    case Command::cancelLineEdit: return OnCancelLineEdit();
    case Command::undo: return OnUndo();
    case Command::redo: return OnRedo();
    default: return Run(command);
    }
}

void DrillView::OnSize(int cx, int cy) { m_layout.OnSize(m_form, m_desktop, cx, cy); }

void DrillView::LoadListFile(const std::string &path) {
    m_dictionary.LoadListFile(path);
    SetStatus(texts::DictionaryShown());
}

// Reads the buttons afresh on each call and keeps no copy. Of each pair of choices only one button
// is asked: file order, for example, is simply randomOrder unchecked.
PracticeOptions DrillView::ReadOptions() const {
    PracticeOptions o;
    // With neither button checked, o.kind keeps the default that PracticeOptions gives it.
    if (m_form.IsChecked(Control::kindWords))
        o.kind = ItemKind::words;
    else if (m_form.IsChecked(Control::kindExamples))
        o.kind = ItemKind::examples;
    o.markedOnly = m_form.IsChecked(Control::markedOnly);
    o.japaneseFirst = m_form.IsChecked(Control::japaneseFirst);
    o.randomOrder = m_form.IsChecked(Control::randomOrder);
    return o;
}

// Builds the sequence of the whole dictionary under the form's options first, then cuts it down
// for a review or for the misses. Does nothing while the list shows something other than a
// dictionary, since the list's lines would then not be practice lines.
void DrillView::BuildPracticeSet() {
    if (!m_dictionary.IsShown())
        return;
    PracticeOptions options = ReadOptions();
    // Today's review puts its pairs in an order of its own.
    if (m_selection == Selection::todaysReview)
        options.randomOrder = false;
    m_practice.BuildPracticeSet(m_dictionary.Lines(), options, m_desktop, m_dictionary.Encoding());
    if (m_selection == Selection::todaysReview) {
        // Planned only once per review: a later rebuild finds m_reviewPlanned set and reuses
        // m_reviewKeys, so grades given meanwhile do not change which pairs are asked.
        const std::vector<std::string> keys = PairKeys();
        if (!m_reviewPlanned)
            PlanTodaysReview(keys);
        // Maps each key to the first item of its pair: keys[k] belongs to items 2k and 2k + 1, so
        // the third key leads to item 4. emplace keeps the earliest of equal keys. The views point
        // into keys, which must stay unchanged while the map is in use.
        std::unordered_map<std::string_view, int> firstItems;
        firstItems.reserve(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            firstItems.emplace(keys[k], static_cast<int>(2 * k));
        std::vector<int> chosen;
        chosen.reserve(m_reviewKeys.size());
        // A key whose pair is no longer in the sequence is passed over. A key listed twice gives
        // its pair twice, which is how a repeated miss survives a rebuild: with pairs A, B, C and
        // the review keys C, A, C, chosen becomes 4, 0, 4.
        for (const std::string &key : m_reviewKeys) {
            const auto found = firstItems.find(key);
            if (found != firstItems.end())
                chosen.push_back(found->second);
        }
        m_practice.ArrangePairs(chosen);
    } else if (m_selection == Selection::todaysMisses) {
        // The log's keys are UTF-8, so each pair's key is converted before the lookup. The set
        // holds views into keys, which therefore has to outlive it.
        const std::vector<std::string> keys = m_review.MissedOn(m_dictionary.Path(), TodayDayNumber());
        const std::unordered_set<std::string_view> missed(keys.begin(), keys.end());
        m_practice.KeepPairs([&](int item) {
            return missed.contains(ToUtf8(m_practice.PairKey(item), m_practice.Encoding()));
        });
    }
}

// Shows one item and starts it off as not gradable, so a forward step has to set m_gradable after
// this call, not before. The index must be a valid item of the sequence.
void DrillView::ShowItem(int index) {
    m_drillBox.SetTextEncoding(m_practice.Encoding());
    m_form.SetText(Control::drillBox, drill::ShownText(m_practice.Item(index)));
    // Only a forward step makes an answer gradable; the red sheet is lifted from the line of the
    // answer shown, and laid back when a question shows.
    m_gradable = -1;
    // No row has the number -1, so while a question shows HiddenAnswer makes no exception for any
    // row.
    m_uncoveredLine = m_practice.IsAnswer(index) ? m_practice.LineOf(index) : -1;
    // Every step ends the speech of the one before; the automatic option speaks foreign parts.
    if (m_speaker.IsAutomatic() && m_practice.ForeignItemOf(index) == index)
        m_speaker.Speak(drill::ShownText(m_practice.Item(index)), m_practice.Encoding());
    else
        m_speaker.Stop();
}

// Selects the list line an item came from; an index outside the sequence, or any index into an
// empty one, changes nothing.
void DrillView::SelectItemLine(int index) {
    if (!m_dictionary.IsShown())
        return;
    const int n = m_dictList.GetCount();
    if (index < 0 || index > m_practice.Count() - 1)
        return;
    const int line = m_practice.LineOf(index);
    m_dictList.Select(line < 0 ? 0 : line > n - 1 ? n - 1 : line);
}

void DrillView::ShowLineLabel() {
    if (const std::optional<int> s = m_dictList.Selected())
        m_form.SetText(Control::lineLabel, Format(Sjis(u8"  %d行目").c_str(), *s + 1));
}

void DrillView::ShowDictionaryPath(const std::string &path) {
    // A UTF-8 name is shown as it is, whatever its characters; any other is shown in Shift-JIS.
    FormControl *field = m_form.Find(Control::dictionaryField);
    const TextEncoding encoding = DetectEncoding(path);
    field->SetTextEncoding(encoding);
    std::string text(1, ' ');
    text += encoding == TextEncoding::utf8 ? path : PathForDisplay(path);
    field->SetText(text);
}

void DrillView::FocusPathBox() { m_form.Find(Control::dictionaryField)->SetFocus(); }

void DrillView::SetStatus(std::string_view text) { m_form.SetText(Control::statusLabel, text); }
