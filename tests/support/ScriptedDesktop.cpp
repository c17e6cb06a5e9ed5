/*
 * Plays the user for a view under test. Most methods first record what they were asked, then take
 * the next scripted answer from the front of a queue, falling back to a default when it is empty.
 * A test therefore fills the queues before it runs the command, and checks the records afterwards.
 * RunDialog drives the dialog objects themselves, while the other choosers return a finished
 * value.
 */
#include "support/ScriptedDesktop.h"

#include <cstdlib>
#include <stdexcept>

#include "dictionary/NumberPrompt.h"
#include "dictionary/Search.h"
#include "platform/File.h"

Answer ScriptedDesktop::MessageBox(const std::string &text, const std::string &caption,
                                   MessageButtons buttons, MessageIcon icon) {
    boxes.push_back({text, caption, buttons, icon});
    // Returns before the queue is touched, so an OK box shown between two questions does not use
    // up an answer meant for the second.
    if (buttons != MessageButtons::yesNo)
        return Answer::ok;
    if (answers.empty())
        return Answer::yes;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDesktop::OpenFileDialog(const FileDialogRequest &request) {
    fileDialogRequests.push_back(request);
    if (fileDialogAnswers.empty())
        return std::nullopt;
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    // Only a chosen file moves the current directory; a cancelled dialog leaves it alone. Relative
    // paths used afterwards resolve against the new folder, which tests can switch off with the
    // flag.
    if (answer && fileDialogChangesDirectory)
        SetCurrentDirectoryToFolderOf(*answer);
    return answer;
}

std::optional<Rgb> ScriptedDesktop::ChooseColor(Rgb initial) {
    colorDialogInitial.push_back(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

bool ScriptedDesktop::ChooseFont(FontSpec &font) {
    fontDialogInitial.push_back(font);
    if (fontAnswers.empty())
        return false;
    auto answer = fontAnswers.front();
    fontAnswers.pop_front();
    // A scripted Cancel is used up like any other answer, but the caller's font stays unchanged.
    if (!answer)
        return false;
    font = *answer;
    return true;
}

bool ScriptedDesktop::CanCreateFont(const FontSpec &) { return fontsCanBeCreated; }

// The height can be negative, so the sign is dropped: -16 and 16 both give a line of 16.
int ScriptedDesktop::FontLineHeight(const FontSpec &font) { return std::abs(font.height); }

namespace {
Answer RunNumberPrompt(NumberPrompt &box, std::deque<ScriptedDesktop::DialogInput> &numberPromptAnswers,
                       std::vector<std::string> &dialogOpenTexts) {
    box.OnOpen();
    dialogOpenTexts.push_back(box.NumberField().Text());
    // Each pass is one attempt in the same open dialog. With "x" and then "5" queued, a refused
    // "x" is followed by "5", yet dialogOpenTexts gains one entry. Every pass removes an input, so
    // the loop ends, with Cancel if none was accepted.
    while (!numberPromptAnswers.empty()) {
        const ScriptedDesktop::DialogInput input = numberPromptAnswers.front();
        numberPromptAnswers.pop_front();
        if (!input.confirm)
            return Answer::cancel;
        box.NumberField().SetText(input.text);
        if (box.OnAccept())
            return Answer::ok;
    }
    return Answer::cancel;
}

Answer RunSearchDialog(SearchPrompt &dialog, std::deque<ScriptedDesktop::DialogInput> &searchAnswers,
                       std::vector<std::string> &dialogOpenTexts) {
    dialog.OnOpen();
    dialogOpenTexts.push_back(dialog.TextInput().Text());
    while (!searchAnswers.empty()) {
        const ScriptedDesktop::DialogInput input = searchAnswers.front();
        searchAnswers.pop_front();
        if (!input.confirm)
            return Answer::cancel;
        dialog.TextInput().SetText(input.text);
        // Both the text and the check box must be set before OnAccept, which gets no arguments.
        dialog.MatchCaseBox().SetChecked(input.checkBox);
        if (dialog.OnAccept())
            return Answer::ok;
    }
    return Answer::cancel;
}
} // namespace

Answer ScriptedDesktop::RunDialog(Dialog &dialog) {
    if (auto *box = dynamic_cast<NumberPrompt *>(&dialog))
        return RunNumberPrompt(*box, numberPromptAnswers, dialogOpenTexts);
    if (auto *search = dynamic_cast<SearchPrompt *>(&dialog))
        return RunSearchDialog(*search, searchAnswers, dialogOpenTexts);
    // An unknown dialog type stops the test here instead of getting a made-up answer.
    throw std::logic_error("ScriptedDesktop: a dialog it cannot answer");
}

std::vector<std::string> ScriptedDesktop::Texts() const {
    std::vector<std::string> out;
    for (const auto &b : boxes)
        out.push_back(b.text);
    return out;
}

bool ScriptedDesktop::ShowPracticeCalendar(const PracticePictures &pictures, Rgb, Rgb) {
    calendars.push_back(pictures);
    // Without an override the calendar closes on the view it opened with; an override of false
    // still counts as set.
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
