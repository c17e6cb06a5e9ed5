#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "counter/History.h"
#include "support/RecordingSpeech.h"
#include "view/ViewDesktop.h"

// A desktop for tests: records every message box and answers every dialog from queues.
// Texts are Shift-JIS, as the program shows them.
class ScriptedDesktop : public ViewDesktop {
public:
    struct Box {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    // What the user types into a dialog field and then presses: Enter (confirm) or Esc.
    struct DialogInput {
        std::string text;
        bool confirm = true;
        bool checkBox = false; // the search dialog's letter-case box
    };

    Answer MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                      MessageIcon icon) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest &request) override;
    std::optional<Rgb> ChooseColor(Rgb initial) override;
    bool ChooseFont(FontSpec &font) override;
    bool CanCreateFont(const FontSpec &font) override;
    // A face whose line is as high as the font's pixel height.
    int FontLineHeight(const FontSpec &font) override;
    // Runs the number prompt and the search dialog from their answer queues.
    Answer RunDialog(Dialog &dialog) override;
    SystemColors GetSystemColors() override { return systemColors; }
    void SetSystemColors(const SystemColors &colors) override { systemColors = colors; }
    Size GetMaximizedSize() override { return maximized; }
    Rect GetMainWindowRect() override { return mainWindow; }
    Rect GetViewScreenRect() override { return viewOnScreen; }
    void PostClose() override { ++closeRequests; }
    // Records the calendar; it is left on the view calendarLeftOnAnswers names (nullopt: as opened).
    bool ShowPracticeCalendar(const PracticePictures &pictures, Rgb back, Rgb text) override;
    // Answers from newPerDayAnswers and records the number each dialog opened on.
    std::optional<int> ChooseNewPerDay(int current) override;
    Speech &GetSpeech() override { return speech; }
    // Answers the voice dialog from speechAnswers and records what it offered.
    bool ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) override;
    // Records the folder asked for and answers runningWindowRaises.
    bool RaiseRunningWindow(const std::string &startFolder) override {
        raiseRequests.push_back(startFolder);
        return runningWindowRaises;
    }

    // Texts of the boxes shown so far, in order.
    std::vector<std::string> Texts() const;
    // The text of the only box shown since the last ClearBoxes (empty when none; fails the test
    // when there were several).
    std::string LastText() const { return boxes.empty() ? std::string() : boxes.back().text; }
    void ClearBoxes() { boxes.clear(); }

    std::vector<Box> boxes;
    std::deque<Answer> answers;                               // for Yes/No boxes; Answer::yes when empty
    std::deque<std::optional<std::string>> fileDialogAnswers; // nullopt = Cancel; empty = Cancel
    std::vector<FileDialogRequest> fileDialogRequests;
    bool fileDialogChangesDirectory = true;
    std::deque<std::optional<Rgb>> colorAnswers; // nullopt = Cancel
    std::vector<Rgb> colorDialogInitial;
    std::deque<std::optional<FontSpec>> fontAnswers; // nullopt = Cancel
    std::vector<FontSpec> fontDialogInitial;
    bool fontsCanBeCreated = true;
    std::deque<DialogInput> numberPromptAnswers; // empty = Esc
    std::deque<DialogInput> searchAnswers;       // empty = Esc
    // Field text shown when each number prompt or search dialog opened, for checks.
    std::vector<std::string> dialogOpenTexts;
    SystemColors systemColors{MakeRgb(0, 120, 215), MakeRgb(255, 255, 255), MakeRgb(255, 255, 255),
                              MakeRgb(0, 0, 0)};
    Size maximized{1920, 1040};
    Rect mainWindow{0, 0, 770, 530};
    Rect viewOnScreen{4, 50, 766, 526};
    int closeRequests = 0;
    std::vector<PracticePictures> calendars; // every practice calendar shown
    std::optional<bool> calendarLeftOnAnswers;
    std::deque<std::optional<int>> newPerDayAnswers; // nullopt = Cancel; empty = Cancel
    std::vector<int> newPerDayInitial;
    RecordingSpeech speech;
    std::deque<std::optional<SpeechChoice>> speechAnswers; // nullopt = Cancel; empty = Cancel
    std::vector<SpeechChoice> speechDialogInitial;         // the choice each voice dialog opened on
    std::vector<std::vector<SpeechVoice>> speechDialogVoices;
    bool runningWindowRaises = false;       // no program answers, as without a session bus
    std::vector<std::string> raiseRequests; // the start folder of every request to raise
};
