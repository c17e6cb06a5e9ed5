#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Speech.h"

// Speech with the espeak-ng library, played by its own thread so that the window never waits.
// The library is loaded and the engine started at the first use: a run that never speaks never
// loads it, and without it the program cannot read aloud but works as before.
class EspeakSpeech : public Speech {
public:
    struct Options {
        // The folder that holds the voice data ("phontab" and the voices); empty: the system's.
        // The engine reads it when it first starts in the process.
        std::string dataFolder;
        // Whether a sound device can be opened; empty: ask the audio library espeak-ng plays with.
        std::function<bool()> soundDevice;
        // The shared libraries of espeak-ng and of the audio library it plays with.
        std::string espeakLibrary = "libespeak-ng.so.1";
        std::string audioLibrary = "libpcaudio.so.0";
    };

    EspeakSpeech() : EspeakSpeech(Options{}) {}
    explicit EspeakSpeech(Options options);
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech &) = delete;
    EspeakSpeech &operator=(const EspeakSpeech &) = delete;

    SpeechState State() override;
    std::vector<SpeechVoice> Voices() override;
    void Speak(const std::string &utf8, const std::string &language, int rate) override;
    void Stop() override;

private:
    // Finds out once whether speech can be heard, starting the engine when it is not yet.
    void Start();

    // The loaded library with its engine, one per process.
    struct Engine;

    Options m_options;
    Engine *m_engine = nullptr;
    std::optional<SpeechState> m_state;
    std::vector<SpeechVoice> m_voices;
};
