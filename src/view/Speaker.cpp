/*
 * Speaks the foreign text of a drill item and keeps the voice, speed and automatic option that go
 * with it. Load fills these members from the settings file, and Speak hands voice and speed to the
 * desktop's speech engine. ToggleAutomatic and ChooseVoice change the members first and then write
 * them back. Speak and ChooseVoice share CheckAvailable, whose flag keeps the failure message from
 * returning at every spoken item.
 */
#include "view/Speaker.h"

#include <algorithm>

#include "drill/DrillText.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

namespace {
constexpr const char *kDefaultLanguage = "en";

const std::string &UnavailableText(SpeechState state) {
    if (state == SpeechState::noSoundDevice)
        return Sjis(u8"音声を出す装置が見つからないため、外国語の読み上げはできません");
    return Sjis(u8"読み上げの音声データ (espeak-ng-data) が見つからないため、外国語の読み上げはできません");
}
} // namespace

std::string SpeechUtf8(std::string_view coreText, TextEncoding encoding) {
    return ToUtf8(coreText, encoding);
}

void Speaker::Load(const SettingsFile &settings) {
    m_automatic = settings.StoredByte(settings::speakAutomatically) == 1;
    m_choice.language = settings.StoredText(settings::speechVoice);
    if (m_choice.language.empty())
        m_choice.language = kDefaultLanguage;
    const auto rate = settings.StoredNumber(settings::speechRate);
    // The range is tested on the unsigned value before the cast, so a huge stored number gives
    // normal speed instead of a negative rate.
    m_choice.rate = rate >= static_cast<std::uint32_t>(kMinSpeechRate) &&
                            rate <= static_cast<std::uint32_t>(kMaxSpeechRate)
                        ? static_cast<int>(rate)
                        : kNormalSpeechRate;
}

bool Speaker::CheckAvailable(bool always) {
    const SpeechState state = m_desktop.GetSpeech().State();
    if (state == SpeechState::ready)
        return true;
    // A call with always set also raises the flag, so a later Speak stays quiet.
    if (always || !m_unavailableReported)
        ShowMessage(m_desktop, UnavailableText(state));
    m_unavailableReported = true;
    return false;
}

void Speaker::Speak(std::string_view foreignPart, TextEncoding encoding) {
    const std::string_view text = drill::SpokenText(foreignPart, encoding);
    if (!CheckAvailable(false))
        return;
    Speech &speech = m_desktop.GetSpeech();
    // Empty text still ends the previous item's speech.
    if (text.empty())
        speech.Stop();
    else
        speech.Speak(SpeechUtf8(text, encoding), m_choice.language, m_choice.rate);
}

void Speaker::Stop() { m_desktop.GetSpeech().Stop(); }

void Speaker::ToggleAutomatic(SettingsFile &settings) {
    m_automatic = !m_automatic;
    settings.Write(settings::speakAutomatically, std::string(1, m_automatic ? '\1' : '\0'));
}

bool Speaker::ChooseVoice(SettingsFile &settings) {
    // Without voice data there is nothing to choose from: the learner asked, so say why.
    if (m_desktop.GetSpeech().State() == SpeechState::noVoiceData) {
        CheckAvailable(true);
        return false;
    }
    // The dialog edits a copy, so a cancel leaves m_choice and the settings untouched.
    SpeechChoice choice = m_choice;
    if (!m_desktop.ChooseSpeech(m_desktop.GetSpeech().Voices(), choice))
        return false;
    if (choice.language.empty())
        choice.language = kDefaultLanguage;
    choice.rate = std::clamp(choice.rate, kMinSpeechRate, kMaxSpeechRate);
    m_choice = choice;
    settings.Write(settings::speechVoice, settings::TextFieldBytes(settings::speechVoice, m_choice.language));
    // Stored as two bytes, low byte first: 300 would become 2C 01.
    settings.Write(settings::speechRate, LittleEndianBytes(static_cast<std::uint32_t>(m_choice.rate), 2));
    return true;
}
