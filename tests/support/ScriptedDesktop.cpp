#include "support/ScriptedDesktop.h"

#include <cstdlib>
#include <stdexcept>

#include "dictionary/InputBox.h"
#include "dictionary/Search.h"
#include "platform/File.h"

int ScriptedDesktop::MessageBox(const std::string &text, const std::string &caption, MbButtons buttons,
                                MbIcon icon) {
    boxes.push_back({text, caption, buttons, icon});
    if (buttons != MbButtons::yesNo)
        return IDOK;
    if (answers.empty())
        return IDYES;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDesktop::OpenFileDialog(const FileDialogRequest &request) {
    fileDialogRequests.push_back(request);
    if (fileDialogAnswers.empty())
        return std::nullopt;
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    if (answer && fileDialogChangesDirectory)
        SetCurrentDirectoryToFolderOf(*answer);
    return answer;
}

std::optional<COLORREF> ScriptedDesktop::ChooseColor(COLORREF initial) {
    colorDialogInitial.push_back(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

bool ScriptedDesktop::ChooseFont(LOGFONT &font) {
    fontDialogInitial.push_back(font);
    if (fontAnswers.empty())
        return false;
    auto answer = fontAnswers.front();
    fontAnswers.pop_front();
    if (!answer)
        return false;
    font = *answer;
    return true;
}

bool ScriptedDesktop::CanCreateFont(const LOGFONT &) { return fontsCanBeCreated; }

int ScriptedDesktop::FontLineHeight(const LOGFONT &font) { return std::abs(font.lfHeight); }

namespace {
int RunInputBox(CInputBox &box, std::deque<ScriptedDesktop::DialogInput> &inputBoxAnswers,
                std::vector<std::string> &dialogOpenTexts) {
    box.OnInitDialog();
    dialogOpenTexts.push_back(box.NumberField().GetWindowText());
    while (!inputBoxAnswers.empty()) {
        const ScriptedDesktop::DialogInput input = inputBoxAnswers.front();
        inputBoxAnswers.pop_front();
        if (!input.confirm)
            return IDCANCEL;
        box.NumberField().SetWindowText(input.text);
        if (box.OnOK())
            return IDOK;
    }
    return IDCANCEL;
}

int RunSearchDialog(CSearchDlg &dialog, std::deque<ScriptedDesktop::DialogInput> &searchAnswers,
                    std::vector<std::string> &dialogOpenTexts) {
    dialog.OnInitDialog();
    dialogOpenTexts.push_back(dialog.TextField().GetWindowText());
    while (!searchAnswers.empty()) {
        const ScriptedDesktop::DialogInput input = searchAnswers.front();
        searchAnswers.pop_front();
        if (!input.confirm)
            return IDCANCEL;
        dialog.TextField().SetWindowText(input.text);
        dialog.MatchCaseBox().SetCheck(input.checkBox ? BST_CHECKED : BST_UNCHECKED);
        if (dialog.OnOK())
            return IDOK;
    }
    return IDCANCEL;
}
} // namespace

int ScriptedDesktop::DoModal(CDialog &dialog) {
    if (auto *box = dynamic_cast<CInputBox *>(&dialog))
        return RunInputBox(*box, inputBoxAnswers, dialogOpenTexts);
    if (auto *search = dynamic_cast<CSearchDlg *>(&dialog))
        return RunSearchDialog(*search, searchAnswers, dialogOpenTexts);
    throw std::logic_error("ScriptedDesktop: a dialog it cannot answer");
}

std::vector<std::string> ScriptedDesktop::Texts() const {
    std::vector<std::string> out;
    for (const auto &b : boxes)
        out.push_back(b.text);
    return out;
}

bool ScriptedDesktop::ShowPracticeCalendar(const PracticePictures &pictures, COLORREF, COLORREF) {
    calendars.push_back(pictures);
    return calendarLeftOnAnswers.value_or(pictures.showAnswers);
}

std::optional<int> ScriptedDesktop::ChooseNewPerDay(int current) {
    newPerDayInitial.push_back(current);
    if (newPerDayAnswers.empty())
        return std::nullopt;
    const std::optional<int> answer = newPerDayAnswers.front();
    newPerDayAnswers.pop_front();
    return answer;
}

bool ScriptedDesktop::ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) {
    speechDialogInitial.push_back(choice);
    speechDialogVoices.push_back(voices);
    if (speechAnswers.empty())
        return false;
    const auto answer = speechAnswers.front();
    speechAnswers.pop_front();
    if (!answer)
        return false;
    choice = *answer;
    return true;
}
