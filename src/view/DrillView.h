#pragma once

#include <optional>
#include <string>
#include <vector>

#include "counter/StepCounter.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Search.h"
#include "drill/Grammar.h"
#include "drill/PracticeSequence.h"
#include "platform/Controls.h"
#include "platform/File.h"
#include "review/ReviewLog.h"
#include "review/ReviewPlan.h"
#include "settings/Settings.h"
#include "view/Appearance.h"
#include "view/Commands.h"
#include "view/Layout.h"
#include "view/Speaker.h"
#include "view/ViewDesktop.h"

// The drill view: the form of controls and the subsystems behind it. Each handler is one
// command of the learner; it calls the subsystems in the order of its steps and keeps no rule
// of its own beyond that order.
class DrillView {
public:
    // Builds the form's controls, saves the desktop's colours and sets the program's own.
    explicit DrillView(ViewDesktop &desktop, DialogBaseUnits units = {});
    DrillView(const DrillView &) = delete;
    DrillView &operator=(const DrillView &) = delete;

    // Routes a menu or keyboard command to its handler; false when the view has none for it.
    bool Run(Command command);
    // A key that is a command only now and then (Backspace and 1 on an answer, Esc in an F2
    // edit, Ctrl+Z and Ctrl+Y outside one): true when it was taken; otherwise it is the
    // learner's typing and belongs to the control.
    bool RunKeyCommand(Command command);

    // ---- start and size ----
    // Takes the start folder for this program first: where another program uses it, asks that
    // one to show its window, or else says so, and does nothing else (IsStartRefused), so the
    // caller ends without writing any file.
    void OnStart();
    bool IsStartRefused() const { return m_startRefused; }
    // The start was refused and the running program has shown its window instead of a box.
    bool RaisedRunningWindow() const { return m_raisedRunningWindow; }
    // Size changes of the view's client area: the measuring step, then the layout step.
    void OnSize(int cx, int cy);

    // ---- stepping ----
    void OnEnter();
    void OnDown();
    void OnUp();
    void StepForward();

    // ---- the form's own notifications ----
    void OnOptionClicked();
    void OnListDoubleClick();
    void OnListSelectionChanged();

    // ---- what the list shows ----
    void OnChooseDictionary();
    void OnShowCurrentDictionary();
    void OnShowPracticeFile();
    void OnClearList();
    void OnShowManual();
    void OnShowEnterCount();
    void OnShowPracticeCalendar();

    // ---- marks ----
    void OnMarkWords();
    void OnUnmarkWords();
    void OnMarkExamples();
    void OnUnmarkExamples();
    void OnMarkRange();
    void OnUnmarkRange();
    void OnMarkAll();
    void OnUnmarkAll();
    void OnToggleAsterisk();
    void OnToggleStartMark();

    // ---- line editing and search ----
    // F2: the selected line into the drill box, to be edited there until Enter or Esc; the help
    // label says so, and the keys typed go straight into the box.
    void OnEditLine();
    // Esc: ends an open F2 edit without a change; the drill box shows again what it showed before
    // F2. False when no edit is open.
    bool OnCancelLineEdit();

    // ---- undo ----
    // Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z): the last change to the dictionary's lines taken back, or
    // made again. False while an F2 edit is open: the keys are then the drill box's own.
    bool OnUndo();
    bool OnRedo();
    void OnFind();
    void OnFindMenu();
    void OnFindNext();
    void OnFindPrevious();

    // ---- count file ----
    void OnRelocateCountFile();
    void OnCorrectCount();

    // ---- appearance ----
    void OnBoxTextColor();
    void OnBoxBackColor();
    void OnBoxFont();
    void OnListTextColor();
    void OnListBackColor();
    void OnListFont();
    void OnResetColors();

    // ---- reading aloud ----
    // F7: the foreign part of the item in the drill box (of its pair for a Japanese part).
    void OnSpeakForeignPart();
    void OnToggleSpeakAutomatically();
    void OnSpeechSettings();

    // ---- testing oneself ----
    // Backspace or 1 while an answer a step revealed shows: × for its pair, then on as Enter
    // goes. False (and nothing done) otherwise, so that the key goes to the control as typed.
    bool OnGradeWrong();
    // The menu's ○: as Enter while such an answer shows; nothing otherwise.
    void OnGradeRight();
    // Ctrl+M: a sequence of the pairs graded × today in this dictionary.
    void OnPracticeMisses();
    // Ctrl+R: today's review, the pairs due today or earlier, then the day's new pairs.
    void OnTodaysReview();
    // The dialog of how many new pairs a day today's review takes.
    void OnNewPerDay();
    int NewPerDay() const { return m_newPerDay; }
    // What today's review would take from the sequence as last built.
    review::ReviewPlan DueToday() const;
    void OnToggleHideAnswers();
    void OnToggleSelfGrading();
    bool IsHidingAnswers() const { return m_hideAnswers; }
    bool IsSelfGrading() const { return m_selfGrading; }
    // True while the sequence holds only today's misses, or today's review.
    bool IsPractisingMisses() const { return m_selection == Selection::todaysMisses; }
    bool IsReviewing() const { return m_selection == Selection::todaysReview; }
    const RoundScore &Round() const { return m_round; }
    // The part of a list row the red sheet covers now: the answer of a practice pair while the
    // list shows the dictionary, unless the row's answer is being shown.
    std::optional<drill::AnswerSpan> HiddenAnswer(int row) const;

    // ---- the clock ----
    // The front end's timer, every few seconds: steps that have waited a minute are written,
    // so that a program killed outright loses at most that minute.
    void OnClockTick();

    // ---- the end ----
    // The save offer of the close (a failed save throws, and the window stays open).
    void OfferDictionarySave() { m_dictionary.OfferDictionarySave(); }
    // The window's placement into the start folder's settings file, when it is still there.
    void StorePlacement(const settings::Placement &placement);
    void OnClosed();
    // The desktop's session ends, or the program is told to end (a signal, the display gone):
    // nobody can answer a question now. Writes the options, the grades and the steps; changes
    // of the dictionary go to the recovery copy beside the settings file, offered at the next
    // start. A failure is said on the desktop (which may no longer show it).
    void SaveWithoutQuestions();
    // The same, then the end of the run: the working files go, and nothing more is written;
    // the close and OnClosed do nothing after it.
    void EndWithoutQuestions();
    bool HasEnded() const { return m_ended; }
    // "Pocopoco.rcv" in the start folder.
    std::string RecoveryPath() const;

    // ---- the form, the desktop and what the subsystems hold, for the front end and tests ----
    Form &Controls() { return m_form; }
    const Form &Controls() const { return m_form; }
    ViewDesktop &GetDesktop() { return m_desktop; }
    LineList &List() { return m_dictList; }
    const LineList &List() const { return m_dictList; }
    TextField &DrillBox() { return m_drillBox; }
    const TextField &DrillBox() const { return m_drillBox; }
    Label &HelpLabel() { return m_helpLabel; }
    // The start directory (the current directory when the view was initialised).
    const std::string &StartDirectory() const { return m_startDirectory; }
    // True while the drill box holds a list line being edited (F2 until Enter).
    bool IsEditing() const { return m_editing; }

    const Dictionary &GetDictionary() const { return m_dictionary; }
    const PracticeSequence &Practice() const { return m_practice; }
    const StepCounter &Counter() const { return m_counter; }
    const Search &GetSearch() const { return m_search; }
    const Appearance &GetAppearance() const { return m_appearance; }
    const Speaker &GetSpeaker() const { return m_speaker; }
    const SettingsFile &Settings() const { return m_settings; }
    const ReviewLog &Review() const { return m_review; }
    const Layout &GetLayout() const { return m_layout; }

private:
    // At start: changes a recovery copy kept are offered; Yes puts them in the list unsaved.
    void OfferRecovery();
    // The four option bytes into the settings file, while it is there.
    void WriteOptions();
    // Loads a file into the list and says the list shows a dictionary.
    void LoadListFile(const std::string &path);
    // Builds the practice sequence from the dictionary the list shows, with the form's options.
    void BuildPracticeSet();
    // A stale sequence is built again (the dictionary loaded first when the list shows
    // something else); the position starts over when a restart is due.
    void Rebuild();
    // The start of every step: a dictionary must exist; a stale sequence is built again, a
    // fresh one moves by `move`. False, after a message, when there is nothing to show.
    bool MoveInSequence(void (PracticeSequence::*move)());
    // The mark menu over the whole dictionary, and over a range the learner names.
    void MarkAllLines(LineKind kind, bool putMark);
    void MarkLineRange(bool putMark);
    PracticeOptions ReadOptions() const;
    void ShowItem(int index);
    void SelectItemLine(int index);
    void ShowLineLabel();
    // The dictionary field: one blank, then the path.
    void ShowDictionaryPath(const std::string &path);
    void FocusPathBox();
    void FollowInList();
    void FollowUpForwardStep();
    // After a step while the list shows the count report.
    void RefreshReport();
    bool MoveListSelection(int delta);
    void CommitLineEdit();
    // An open F2 edit is over: the help label shows the keys again.
    void EndLineEdit();
    void SetStatus(std::string_view text);
    // Testing oneself: the answer a forward step revealed, still in the drill box (-1: none).
    int GradableAnswer() const;
    // Records ○ or × for the pair of that answer; false when there is none.
    bool GradeShownAnswer(bool right);
    // Says the round's score, or that the round ended, beside where the learner looks.
    void ShowScore();
    void EndRound();
    void ShowHelpText();
    // Writes the grades not yet written (every command that replaces the list does).
    void FlushGrades();
    // The line a search selected shows whole.
    void UncoverFound(std::optional<int> selectionBefore);
    // F3 and Shift+F3: the search on from the selected line.
    void FindOnward(int direction);
    void SelectFound(std::optional<int> line);
    // Back to the sequence of the whole dictionary, from its start.
    void PractiseWholeDictionary();
    // The keys (UTF-8) of the pairs of the sequence, in its order.
    std::vector<std::string> PairKeys() const;
    // Plans today's review over the keys of the sequence just built: the keys of its pairs, in
    // the order they are asked, go to m_reviewKeys.
    void PlanTodaysReview(const std::vector<std::string> &keys);
    // Says in the score label what today's review holds (nothing while grading is off).
    void ShowDueCount();
    // A × in today's review: the pair comes once more at the end, unless it is still to come.
    void RepeatMissedPair(int answer);
    // 「（次は 12月16日 に 8問）」, or nothing when nothing falls due.
    static std::string NextReviewText(const review::ReviewPlan &plan);

    // Declared first: the control references below refer into the form.
    ViewDesktop &m_desktop;
    Form m_form;
    Label &m_helpLabel;
    LineList &m_dictList;
    TextField &m_drillBox;

    // What the list shows when it is not a dictionary: the practice file or the count report.
    LineStore m_ownLines;
    SettingsFile m_settings;
    Appearance m_appearance;
    Speaker m_speaker;
    Layout m_layout;
    Dictionary m_dictionary;
    Search m_search;
    PracticeSequence m_practice;
    StepCounter m_counter;
    ReviewLog m_review;

    std::string m_startDirectory;
    // One program per start folder: two would count steps into one file and save over each
    // other's dictionary edits.
    FolderLock m_startFolderLock;
    bool m_startRefused = false;
    bool m_raisedRunningWindow = false;
    // The run ended without questions: nothing more is written.
    bool m_ended = false;
    // This run wrote the recovery copy; a close that asked about the changes removes it.
    bool m_recoveryWritten = false;
    bool m_editing = false;
    // What the drill box showed when F2 opened the edit, for Esc to bring back.
    struct BeforeEdit {
        std::string text;
        TextEncoding encoding = TextEncoding::shiftJis;
        int gradable = -1;
        int uncoveredLine = -1;
    };
    BeforeEdit m_beforeEdit;

    bool m_hideAnswers = true;
    bool m_selfGrading = true;
    // Which pairs of the dictionary the sequence holds.
    enum class Selection { wholeDictionary, todaysMisses, todaysReview };
    Selection m_selection = Selection::wholeDictionary;
    // Today's review: the keys of its pairs in their order (a missed pair again at the end), made
    // when it begins so that a rebuild after a mark or an edit keeps them; empty until then.
    std::vector<std::string> m_reviewKeys;
    bool m_reviewPlanned = false;
    review::ReviewPlan m_reviewPlan; // as it was planned
    int m_newPerDay = review::kDefaultNewPerDay;
    bool m_calendarShowsAnswers = false;
    // The answer item a forward step showed, which the next key may grade; -1 when the box shows
    // anything else.
    int m_gradable = -1;
    // The list line whose answer the box shows, uncovered; -1 for none.
    int m_uncoveredLine = -1;
    RoundScore m_round;
    // The answer spans of the list's lines, for the list's lines and direction they were made for.
    mutable std::vector<drill::AnswerSpan> m_answerSpans;
    mutable unsigned m_spansGeneration = 0;
    mutable bool m_spansJapaneseFirst = false;
    mutable bool m_spansMade = false;
};

// Message box of the program (caption "Pocopoco", exclamation icon, OK unless told otherwise).
Answer ShowMessage(DrillView &view, const std::string &text, MessageButtons buttons = MessageButtons::ok);
