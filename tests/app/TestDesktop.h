#pragma once

#include "app/QtDesktop.h"
#include "dictionary/NumberPrompt.h"
#include "dictionary/Search.h"
#include "support/ScriptedDesktop.h"

// The real Qt desktop (palette, window geometry) whose modal boxes and dialogs are answered by
// a scripted desktop, unless a test asks for the real dialogs.
class TestDesktop : public QtDesktop {
public:
    Answer MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                      MessageIcon icon) override {
        return realDialogs ? QtDesktop::MessageBox(text, caption, buttons, icon)
                           : script.MessageBox(text, caption, buttons, icon);
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest &request) override {
        return realDialogs ? QtDesktop::OpenFileDialog(request) : script.OpenFileDialog(request);
    }
    std::optional<Rgb> ChooseColor(Rgb initial) override {
        return realDialogs ? QtDesktop::ChooseColor(initial) : script.ChooseColor(initial);
    }
    bool ChooseFont(FontSpec &font) override {
        return realDialogs ? QtDesktop::ChooseFont(font) : script.ChooseFont(font);
    }
    Answer RunDialog(Dialog &dialog) override {
        const bool real = realDialogs || (realNumberPrompt && dynamic_cast<NumberPrompt *>(&dialog)) ||
                          (realSearchDialog && dynamic_cast<SearchPrompt *>(&dialog));
        return real ? QtDesktop::RunDialog(dialog) : script.RunDialog(dialog);
    }

    // Speech is the recording one: the tests never need a sound device.
    Speech &GetSpeech() override { return script.speech; }
    bool ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) override {
        return realDialogs ? QtDesktop::ChooseSpeech(voices, choice) : script.ChooseSpeech(voices, choice);
    }

    std::optional<int> ChooseNewPerDay(int current) override {
        return realDialogs ? QtDesktop::ChooseNewPerDay(current) : script.ChooseNewPerDay(current);
    }

    // The tests never reach a session bus.
    bool RaiseRunningWindow(const std::string &startFolder) override {
        return script.RaiseRunningWindow(startFolder);
    }

    ScriptedDesktop script;
    bool realDialogs = false;      // every box and dialog is a real window
    bool realNumberPrompt = false; // only the number prompt is
    bool realSearchDialog = false; // only the search dialog is
};
