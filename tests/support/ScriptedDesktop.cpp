#include "support/ScriptedDesktop.h"

#include "counter/InputBox.h"
#include "dictionary/SearchDlg.h"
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

int ScriptedDesktop::RunInputBox(CInputBox &box) {
    box.OnInitDialog();
    dialogOpenTexts.push_back(box.m_number.GetWindowText());
    while (!inputBoxAnswers.empty()) {
        const DialogInput input = inputBoxAnswers.front();
        inputBoxAnswers.pop_front();
        if (!input.confirm)
            return IDCANCEL;
        box.m_number.SetWindowText(input.text);
        if (box.OnOK())
            return IDOK;
    }
    return IDCANCEL;
}

int ScriptedDesktop::RunSearchDialog(CSearchDlg &dialog) {
    dialog.OnInitDialog();
    dialogOpenTexts.push_back(dialog.m_edit.GetWindowText());
    while (!searchAnswers.empty()) {
        const DialogInput input = searchAnswers.front();
        searchAnswers.pop_front();
        if (!input.confirm)
            return IDCANCEL;
        dialog.m_edit.SetWindowText(input.text);
        dialog.m_matchCase.SetCheck(input.checkBox ? BST_CHECKED : BST_UNCHECKED);
        if (dialog.OnOK())
            return IDOK;
    }
    return IDCANCEL;
}

std::vector<std::string> ScriptedDesktop::Texts() const {
    std::vector<std::string> out;
    for (const auto &b : boxes)
        out.push_back(b.text);
    return out;
}

void ScriptedDesktop::ShowPracticeCalendar(const history::Summary &summary, COLORREF, COLORREF) {
    calendars.push_back(summary);
}
