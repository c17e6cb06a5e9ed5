#include "app/EspeakSpeech.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include <espeak-ng/espeak_ng.h>
#include <pcaudiolib/audio.h>

namespace {
// Opens the default device as espeak-ng would and closes it again: espeak-ng itself reports
// a missing device only on its error output, and its synthesis still says it succeeded.
bool CanOpenSoundDevice() {
    audio_object *device = create_audio_device_object(nullptr, "Pocopoco", "Text-to-Speech");
    if (!device)
        return false;
    const bool opened = audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1) == 0;
    if (opened)
        audio_object_close(device);
    audio_object_destroy(device);
    return opened;
}

// The voices of the engine, one per language (the first voice found for it), by name.
std::vector<SpeechVoice> ListVoices() {
    std::vector<SpeechVoice> voices;
    std::set<std::string> seen;
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        // The languages field is a priority byte, then the language's name, for each language.
        const char *languages = list[i]->languages;
        if (!languages || !list[i]->name || languages[0] == 0)
            continue;
        const std::string language = languages + 1;
        if (!language.empty() && seen.insert(language).second)
            voices.push_back({language, list[i]->name});
    }
    std::sort(voices.begin(), voices.end(),
              [](const SpeechVoice &a, const SpeechVoice &b) { return a.name < b.name; });
    return voices;
}

// The engine is one per process: espeak-ng keeps its state in the library, and starting it a
// second time after Terminate can hang. It is started once and left running until the exit.
struct EspeakEngine {
    bool tried = false;
    bool up = false;
    bool playing = false; // the playback thread is running
    std::vector<SpeechVoice> voices;

    static EspeakEngine &Instance() {
        static EspeakEngine engine;
        return engine;
    }
};
} // namespace

EspeakSpeech::EspeakSpeech(Options options) : m_options(std::move(options)) {}

EspeakSpeech::~EspeakSpeech() { Stop(); }

void EspeakSpeech::Start() {
    if (m_state)
        return;
    m_state = SpeechState::noVoiceData;
    std::error_code error;
    if (!m_options.dataFolder.empty() &&
        !std::filesystem::is_regular_file(std::filesystem::path(m_options.dataFolder) / "phontab", error))
        return;
    EspeakEngine &engine = EspeakEngine::Instance();
    if (!engine.tried) {
        engine.tried = true;
        espeak_ng_InitializePath(m_options.dataFolder.empty() ? nullptr : m_options.dataFolder.c_str());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        engine.up = espeak_ng_Initialize(&context) == ENS_OK;
        espeak_ng_ClearErrorContext(&context);
        if (engine.up)
            engine.voices = ListVoices();
    }
    if (!engine.up || engine.voices.empty())
        return;
    m_voices = engine.voices;
    m_state = SpeechState::noSoundDevice;
    const bool device = m_options.soundDevice ? m_options.soundDevice() : CanOpenSoundDevice();
    if (!device)
        return;
    if (!engine.playing) {
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr) != ENS_OK)
            return;
        engine.playing = true;
    }
    m_state = SpeechState::ready;
}

SpeechState EspeakSpeech::State() {
    Start();
    return *m_state;
}

std::vector<SpeechVoice> EspeakSpeech::Voices() {
    Start();
    return m_voices;
}

void EspeakSpeech::Speak(const std::string &utf8, const std::string &language, int rate) {
    if (State() != SpeechState::ready)
        return;
    espeak_ng_Cancel();
    espeak_VOICE wanted{};
    wanted.languages = language.c_str();
    if (espeak_ng_SetVoiceByProperties(&wanted) != ENS_OK) {
        // A language the data no longer has is read in English rather than not at all.
        wanted.languages = "en";
        espeak_ng_SetVoiceByProperties(&wanted);
    }
    espeak_ng_SetParameter(espeakRATE, std::clamp(rate, kMinSpeechRate, kMaxSpeechRate), 0);
    espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                         nullptr);
}

void EspeakSpeech::Stop() {
    // Nothing was ever spoken before the engine started.
    if (m_state == SpeechState::ready)
        espeak_ng_Cancel();
}
