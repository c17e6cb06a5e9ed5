#pragma once

#include <string>
#include <string_view>

#include "platform/Speech.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "view/ViewDesktop.h"

// The text the speech engine reads (UTF-8) for a text of the core: the one place where the
// core's text is converted for speech.
std::string SpeechUtf8(std::string_view coreText, TextEncoding encoding);

// Reading the foreign part aloud: the learner's voice, speed and automatic option, and the one
// report of why speech cannot be heard.
class Speaker {
public:
    explicit Speaker(ViewDesktop &desktop) : m_desktop(desktop) {}

    // The stored choices at start; a file that holds none reads as off, English, normal speed.
    void Load(const SettingsFile &settings);

    bool IsAutomatic() const { return m_automatic; }
    const SpeechChoice &Choice() const { return m_choice; }

    // Speaks a foreign part without its marks and blanks, ending what was still being spoken.
    // When speech cannot be heard, the first attempt of the run says why.
    void Speak(std::string_view foreignPart, TextEncoding encoding);
    void Stop();

    // The automatic option, switched and stored.
    void ToggleAutomatic(SettingsFile &settings);
    // The dialog of the voice and the speed; the choice is stored. False when it was cancelled
    // or there are no voices to choose from.
    bool ChooseVoice(SettingsFile &settings);

private:
    // Says why speech cannot be heard (once a run, unless `always`); false then.
    bool CheckAvailable(bool always);

    ViewDesktop &m_desktop;
    SpeechChoice m_choice{"en", kNormalSpeechRate};
    bool m_automatic = false;
    bool m_unavailableReported = false;
};
