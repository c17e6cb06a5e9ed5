#include "app/EspeakSpeech.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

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

// The voices of the engine by name: each voice under its own language ("en-gb"), and each
// language no voice has as its own ("en") under the name of the voice espeak-ng prefers for it,
// without the variant ("English"), as that is the voice it speaks with.
std::vector<SpeechVoice> ListVoices() {
    struct Preferred {
        int priority;
        std::string name;
    };
    std::map<std::string, std::string> own;
    std::map<std::string, Preferred> others;
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        if (!list[i]->name || !list[i]->languages)
            continue;
        const std::string name = list[i]->name;
        // The languages field: for each language a priority byte and its name; a zero byte ends it.
        bool first = true;
        for (const char *p = list[i]->languages; *p; p += std::strlen(p + 1) + 2, first = false) {
            const int priority = static_cast<unsigned char>(p[0]);
            const std::string language = p + 1;
            if (language.empty())
                continue;
            if (first) {
                own.emplace(language, name);
                continue;
            }
            auto it = others.find(language);
            if (it == others.end() || priority < it->second.priority)
                others[language] = {priority, name.substr(0, name.find(" ("))};
        }
    }
    std::vector<SpeechVoice> voices;
    for (const auto &[language, name] : own)
        voices.push_back({language, name});
    for (const auto &[language, preferred] : others) {
        if (!own.contains(language))
            voices.push_back({language, preferred.name});
    }
    std::sort(voices.begin(), voices.end(), [](const SpeechVoice &a, const SpeechVoice &b) {
        return a.name != b.name ? a.name < b.name : a.language < b.language;
    });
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
