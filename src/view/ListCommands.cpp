#include "view/DrillView.h"

#include <algorithm>
#include <string>

#include "platform/DayNumber.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "view/Texts.h"

namespace {

bool Contains(const std::string &text, std::string_view part) { return text.find(part) != std::string::npos; }
} // namespace

void DrillView::OnChooseDictionary() {
    if (m_dictionary.Path().empty()) {
        ShowMessage(*this, Sjis(u8"まだ一度も辞書が登録されていません\n\n"
                                u8"まだ自作の辞書を作成していなかったら\n\n"
                                u8"Sample.txt を選択してください\n\n"));
    }
    m_dictionary.OfferDictionarySave();
    FlushGrades();

    FileDialogRequest request;
    request.defaultExtension = "txt";
    request.filter = Sjis(u8"テキストファイル(*.txt) | *.txt");
    request.mustExist = true;
    const std::optional<std::string> chosen = m_desktop.OpenFileDialog(request);
    if (!chosen)
        return;
    const std::string path = *chosen;
    // A name that holds no file is never stored: the next start would show an empty list
    // without a word. The report names what is there instead.
    RequireRegularFile(path);
    if (!settings::CanStorePath(path)) {
        ShowMessage(*this, texts::PathTooLong());
        return;
    }

    m_dictionary.SetPath(path);
    m_settings.WritePath(settings::dictionaryPathSetting, path);
    m_drillBox.SetText("");
    ShowDictionaryPath(path);
    // Until the load succeeds the list holds no dictionary: a failed load leaves it empty, and an
    // empty list must never be saved over a dictionary.
    m_dictionary.SetContent(ListContent::nothing);
    LoadListFile(path);
    EndLineEdit();
    if (Contains(path, "Readme.txt")) {
        m_dictionary.SetContent(ListContent::manual);
        return;
    }
    m_dictionary.SetContent(ListContent::dictionary);
    m_selection = Selection::wholeDictionary;
    BuildPracticeSet();
    SetStatus(texts::DictionaryShown());
    // Another dictionary starts at its own start, not at the position reached in the last one.
    m_practice.RequestRestart();
    ShowDueCount();
}

void DrillView::OnShowCurrentDictionary() {
    if (!m_dictionary.Exists())
        return;
    m_dictionary.OfferDictionarySave();
    FlushGrades();
    // Back to the whole dictionary from today's misses or review: it starts over at its start.
    const bool leftSelection = m_selection != Selection::wholeDictionary;
    m_selection = Selection::wholeDictionary;
    m_dictionary.SetContent(ListContent::nothing);
    LoadListFile(m_dictionary.Path());
    m_dictionary.SetContent(ListContent::dictionary);
    BuildPracticeSet();
    SetStatus(texts::DictionaryShown());
    ShowDictionaryPath(m_dictionary.Path());
    SelectItemLine(m_practice.Position());
    EndLineEdit();
    if (leftSelection)
        m_practice.RequestRestart();
}

void DrillView::OnShowPracticeFile() {
    m_dictionary.OfferDictionarySave();
    FlushGrades();
    // The items keep the dictionary's encoding; the heading follows them.
    m_ownLines.clear();
    m_ownLines.push_back("");
    m_ownLines.push_back(
        FromSjis(Format(Sjis(u8"合計 %d 行").c_str(), m_practice.Count()), m_practice.Encoding()));
    m_ownLines.push_back("");
    for (int k = 0; k < m_practice.Count(); ++k)
        m_ownLines.push_back(m_practice.Item(k));
    m_dictList.Show(m_ownLines, m_practice.Encoding());
    m_form.SetText(Control::lineLabel, "");
    SetStatus(Sjis(u8"練習ファイルを表示しています"));
    m_dictionary.SetContent(ListContent::practiceFile);
    EndLineEdit();
}

void DrillView::OnClearList() {
    m_dictionary.OfferDictionarySave();
    FlushGrades();
    m_dictionary.SetContent(ListContent::nothing);
    EndLineEdit();
    m_dictList.ShowNothing();
    m_form.SetText(Control::lineLabel, "");
    SetStatus("");
}

void DrillView::OnShowManual() {
    m_dictionary.OfferDictionarySave();
    FlushGrades();
    m_dictionary.SetContent(ListContent::nothing);
    LoadListFile("Readme.txt");
    m_dictionary.SetContent(ListContent::manual);
    EndLineEdit();
    m_form.SetText(Control::lineLabel, "");
    SetStatus(Sjis(u8"マニュアルReadme.txt を表示しています"));
}

void DrillView::OnShowEnterCount() {
    m_dictionary.OfferDictionarySave();
    FlushGrades();
    m_dictionary.SetContent(ListContent::countReport);
    m_counter.UpdateCountFile(m_desktop);
    SetStatus("");
    try {
        m_counter.BuildCountReport(m_ownLines);
    } catch (const FileError &) {
        m_dictList.Show(m_ownLines, TextEncoding::shiftJis);
        throw;
    }
    m_dictList.Show(m_ownLines, TextEncoding::shiftJis);
    m_dictList.Select(m_dictList.GetCount() - 1);
    EndLineEdit();
}

// The practice calendar: the count file as a picture. Like the report it first adds the
// pending steps to the file; it changes nothing else (list, what the list shows, settings).
void DrillView::OnShowPracticeCalendar() {
    FlushGrades();
    m_counter.UpdateCountFile(m_desktop);
    const int today = TodayDayNumber();
    PracticePictures pictures;
    pictures.steps = m_counter.StepsPerDay();
    pictures.stepSummary = history::Summarize(pictures.steps, pictures.steps, today);
    // The review file's day totals, one count a day from its first day.
    const std::vector<review::DayTotal> &days = m_review.Data().Days();
    if (!days.empty() && days.front().day > 0) {
        const int first = days.front().day;
        const auto span = static_cast<std::size_t>(std::max(days.back().day, today) - first + 1);
        history::DayCounts any{first, std::vector<unsigned>(span)};
        pictures.right = pictures.wrong = any;
        for (const review::DayTotal &d : days) {
            const auto k = static_cast<std::size_t>(d.day - first);
            pictures.right.counts[k] = d.right;
            pictures.wrong.counts[k] = d.wrong;
            any.counts[k] = d.right + d.wrong;
        }
        pictures.answerSummary = history::Summarize(pictures.right, any, today);
    } else {
        pictures.answerSummary = history::Summarize(history::DayCounts{}, history::DayCounts{}, today);
    }
    pictures.hasDictionary = m_dictionary.Exists();
    if (pictures.hasDictionary)
        pictures.boxes = review::BoxCounts(m_review.Data(), m_dictionary.Path());
    pictures.showAnswers = m_calendarShowsAnswers;
    const bool answers = m_desktop.ShowPracticeCalendar(pictures, m_appearance.BackColor(Painted::list),
                                                        m_appearance.TextColor(Painted::list));
    if (answers != m_calendarShowsAnswers) {
        m_calendarShowsAnswers = answers;
        m_settings.Write(settings::calendarView, std::string(1, answers ? '\1' : '\0'));
    }
}

void DrillView::OnEditLine() {
    if (m_editing)
        return;
    const std::optional<int> sel = m_dictionary.LineToEdit();
    if (!sel)
        return;
    m_beforeEdit = {m_drillBox.Text(), m_drillBox.GetTextEncoding(), m_gradable, m_uncoveredLine};
    m_drillBox.SetTextEncoding(m_dictionary.Encoding());
    m_drillBox.SetText(m_dictList.GetText(*sel));
    m_editing = true;
    // The whole line is in the box: the list need not cover it.
    m_gradable = -1;
    m_uncoveredLine = *sel;
    m_drillBox.SetFocus();
    ShowHelpText();
}

bool DrillView::OnCancelLineEdit() {
    if (!m_editing)
        return false;
    m_drillBox.SetTextEncoding(m_beforeEdit.encoding);
    m_drillBox.SetText(m_beforeEdit.text);
    // An answer that waited for its grade waits again (GradableAnswer checks it still shows).
    m_gradable = m_beforeEdit.gradable;
    m_uncoveredLine = m_beforeEdit.uncoveredLine;
    EndLineEdit();
    return true;
}

void DrillView::EndLineEdit() {
    if (!m_editing)
        return;
    m_editing = false;
    ShowHelpText();
}

void DrillView::CommitLineEdit() {
    if (!m_dictionary.CommitLineEdit(m_drillBox.Text()))
        return;
    EndLineEdit();
    m_practice.MarkStale();
}

void DrillView::OnFind() {
    OnFindMenu();
    EndLineEdit();
}

void DrillView::OnFindMenu() {
    const std::optional<int> before = m_dictList.Selected();
    const Search::Found found =
        m_search.RunSearch(m_dictList.Lines(), m_dictList.GetTextEncoding(), before, m_desktop);
    if (found.searched) {
        SelectFound(found.line);
        ShowLineLabel();
    }
    UncoverFound(before);
}

void DrillView::OnFindNext() { FindOnward(1); }

void DrillView::OnFindPrevious() { FindOnward(-1); }

void DrillView::FindOnward(int direction) {
    const std::optional<int> before = m_dictList.Selected();
    SelectFound(m_search.SearchOnward(m_dictList.Lines(), m_dictList.GetTextEncoding(), before, m_desktop,
                                      direction));
    ShowLineLabel();
    EndLineEdit();
    UncoverFound(before);
}

// The list takes the keyboard after a search, on the line found if there is one.
void DrillView::SelectFound(std::optional<int> line) {
    if (line)
        m_dictList.Select(*line);
    m_dictList.SetFocus();
}

// Search reads hidden answers too; the line it selects shows whole, so the learner sees why.
void DrillView::UncoverFound(std::optional<int> selectionBefore) {
    const std::optional<int> now = m_dictList.Selected();
    if (now && now != selectionBefore)
        m_uncoveredLine = *now;
}

void DrillView::OnRelocateCountFile() {
    // Every pending step goes into the file at its present place before the user moves it.
    m_counter.UpdateCountFile(m_desktop);

    FileDialogRequest request;
    request.initialName = "Pocopoco.cnt";
    request.defaultExtension = "cnt";
    request.filter = Sjis(u8"Pocopoco.cnt ファイル(*.cnt) | *.cnt");
    const auto chosen = m_desktop.OpenFileDialog(request);
    if (!chosen)
        return;
    if (!settings::CanStorePath(*chosen)) {
        ShowMessage(*this, texts::PathTooLong());
        return;
    }
    // The new place is this command's only effect: with a settings file that could not be read
    // at start nothing would be recorded, so say so instead of announcing a change.
    if (!m_settings.IsUsable())
        throw FileError(FileError::accessDenied, m_settings.Path());
    m_settings.WritePath(settings::countFilePathSetting, *chosen);
    ShowMessage(*this, Sjis(u8"Pocopoco.cnt の保管場所を変更しました\n\n"
                            u8"ここで本ソフトを終了します\n\n"
                            u8"すぐに エキスプローラなどで Pocopoco.cnt を移動してください"));
    m_desktop.PostClose();
}

// The count correction has no effect in this version; its key stays bound so that it does
// nothing rather than something else.
void DrillView::OnCorrectCount() {}
