#include "app/EspeakSpeech.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <pcaudiolib/audio.h>

namespace {
// The functions of espeak-ng and of its audio library that the speech calls, found in the
// libraries loaded at the first use: linked to the program, they and the sound libraries they
// pull in would be loaded at every start, though most runs never speak. The headers give the
// types; a member is named as its function.
struct EspeakFunctions {
    decltype(&::espeak_ListVoices) espeak_ListVoices = nullptr;
    decltype(&::espeak_ng_InitializePath) espeak_ng_InitializePath = nullptr;
    decltype(&::espeak_ng_Initialize) espeak_ng_Initialize = nullptr;
    decltype(&::espeak_ng_ClearErrorContext) espeak_ng_ClearErrorContext = nullptr;
    decltype(&::espeak_ng_InitializeOutput) espeak_ng_InitializeOutput = nullptr;
    decltype(&::espeak_ng_Cancel) espeak_ng_Cancel = nullptr;
    decltype(&::espeak_ng_SetVoiceByProperties) espeak_ng_SetVoiceByProperties = nullptr;
    decltype(&::espeak_ng_SetParameter) espeak_ng_SetParameter = nullptr;
    decltype(&::espeak_ng_Synthesize) espeak_ng_Synthesize = nullptr;
    decltype(&::create_audio_device_object) create_audio_device_object = nullptr;
    decltype(&::audio_object_open) audio_object_open = nullptr;
    decltype(&::audio_object_close) audio_object_close = nullptr;
    decltype(&::audio_object_destroy) audio_object_destroy = nullptr;
};

template <typename Function> bool Resolve(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Every function in the two loaded libraries; nothing when one of them lacks a function.
std::optional<EspeakFunctions> LoadFunctions(void *espeak, void *audio) {
    EspeakFunctions f;
#define POCOPOCO_RESOLVE(library, name) Resolve(library, #name, f.name)
    const bool found =
        POCOPOCO_RESOLVE(espeak, espeak_ListVoices) && POCOPOCO_RESOLVE(espeak, espeak_ng_InitializePath) &&
        POCOPOCO_RESOLVE(espeak, espeak_ng_Initialize) &&
        POCOPOCO_RESOLVE(espeak, espeak_ng_ClearErrorContext) &&
        POCOPOCO_RESOLVE(espeak, espeak_ng_InitializeOutput) && POCOPOCO_RESOLVE(espeak, espeak_ng_Cancel) &&
        POCOPOCO_RESOLVE(espeak, espeak_ng_SetVoiceByProperties) &&
        POCOPOCO_RESOLVE(espeak, espeak_ng_SetParameter) && POCOPOCO_RESOLVE(espeak, espeak_ng_Synthesize) &&
        POCOPOCO_RESOLVE(audio, create_audio_device_object) && POCOPOCO_RESOLVE(audio, audio_object_open) &&
        POCOPOCO_RESOLVE(audio, audio_object_close) && POCOPOCO_RESOLVE(audio, audio_object_destroy);
#undef POCOPOCO_RESOLVE
    if (!found)
        return std::nullopt;
    return f;
}

// Opens the default device as espeak-ng would and closes it again: espeak-ng itself reports
// a missing device only on its error output, and its synthesis still says it succeeded.
bool CanOpenSoundDevice(const EspeakFunctions &f) {
    audio_object *device = f.create_audio_device_object(nullptr, "Pocopoco", "Text-to-Speech");
    if (!device)
        return false;
    const bool opened = f.audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1) == 0;
    if (opened)
        f.audio_object_close(device);
    f.audio_object_destroy(device);
    return opened;
}

// The voices of the engine by name: each voice under its own language ("en-gb"), and each
// language no voice has as its own ("en") under the name of the voice espeak-ng prefers for it,
// without the variant ("English"), as that is the voice it speaks with.
std::vector<SpeechVoice> ListVoices(const EspeakFunctions &f) {
    struct Preferred {
        int priority;
        std::string name;
    };
    std::map<std::string, std::string> own;
    std::map<std::string, Preferred> others;
    const espeak_VOICE **list = f.espeak_ListVoices(nullptr);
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

} // namespace

// The engine is one per process: espeak-ng keeps its state in the library, and starting it a
// second time after Terminate can hang. It is started once and left running until the exit,
// and so is its library never unloaded.
struct EspeakSpeech::Engine {
    EspeakFunctions f;
    bool tried = false;
    bool up = false;
    bool playing = false; // the playback thread is running
    std::vector<SpeechVoice> voices;

    // The engine of the libraries of these names, loaded at the first call; none when a library
    // or one of its functions cannot be found, which is tried only once.
    static Engine *Load(const std::string &espeakLibrary, const std::string &audioLibrary) {
        static std::map<std::pair<std::string, std::string>, std::unique_ptr<Engine>> loaded;
        const auto key = std::make_pair(espeakLibrary, audioLibrary);
        if (auto it = loaded.find(key); it != loaded.end())
            return it->second.get();
        std::unique_ptr<Engine> &engine = loaded[key];
        void *espeak = dlopen(espeakLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        void *audio = espeak ? dlopen(audioLibrary.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
        std::optional<EspeakFunctions> functions;
        if (audio)
            functions = LoadFunctions(espeak, audio);
        if (!functions) {
            if (audio)
                dlclose(audio);
            if (espeak)
                dlclose(espeak);
            return nullptr;
        }
        engine = std::make_unique<Engine>();
        engine->f = *functions;
        return engine.get();
    }
};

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
    Engine *loaded = Engine::Load(m_options.espeakLibrary, m_options.audioLibrary);
    if (!loaded)
        return;
    Engine &engine = *loaded;
    const EspeakFunctions &f = engine.f;
    if (!engine.tried) {
        engine.tried = true;
        f.espeak_ng_InitializePath(m_options.dataFolder.empty() ? nullptr : m_options.dataFolder.c_str());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        engine.up = f.espeak_ng_Initialize(&context) == ENS_OK;
        f.espeak_ng_ClearErrorContext(&context);
        if (engine.up)
            engine.voices = ListVoices(f);
    }
    if (!engine.up || engine.voices.empty())
        return;
    m_voices = engine.voices;
    m_state = SpeechState::noSoundDevice;
    const bool device = m_options.soundDevice ? m_options.soundDevice() : CanOpenSoundDevice(f);
    if (!device)
        return;
    if (!engine.playing) {
        if (f.espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr) != ENS_OK)
            return;
        engine.playing = true;
    }
    m_engine = &engine;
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
    const EspeakFunctions &f = m_engine->f;
    f.espeak_ng_Cancel();
    espeak_VOICE wanted{};
    wanted.languages = language.c_str();
    if (f.espeak_ng_SetVoiceByProperties(&wanted) != ENS_OK) {
        // A language the data no longer has is read in English rather than not at all.
        wanted.languages = "en";
        f.espeak_ng_SetVoiceByProperties(&wanted);
    }
    f.espeak_ng_SetParameter(espeakRATE, std::clamp(rate, kMinSpeechRate, kMaxSpeechRate), 0);
    f.espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                           nullptr);
}

void EspeakSpeech::Stop() {
    // Nothing was ever spoken before the engine started.
    if (m_state == SpeechState::ready)
        m_engine->f.espeak_ng_Cancel();
}
