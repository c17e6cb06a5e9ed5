#pragma once

#include <string>
#include <vector>

// Speed of speech in words per minute: the engine's normal speed and the range a learner may
// choose from.
constexpr int kNormalSpeechRate = 175;
constexpr int kMinSpeechRate = 80;
constexpr int kMaxSpeechRate = 450;

// Whether speech can be heard, or why not.
enum class SpeechState { ready, noSoundDevice, noVoiceData };

// A voice of the engine: the language it speaks ("en", "fr", "pt-br"…) and its name.
struct SpeechVoice {
    std::string language;
    std::string name;
};

// The learner's choice of voice and speed.
struct SpeechChoice {
    std::string language;
    int rate = kNormalSpeechRate;
};

// Speech output of the desktop. Speak returns at once: the text is heard while the window goes
// on; a new Speak or Stop ends what is still being spoken. Texts are UTF-8.
class Speech {
public:
    virtual ~Speech() = default;

    virtual SpeechState State() = 0;
    // The voices the engine has (none without voice data).
    virtual std::vector<SpeechVoice> Voices() = 0;
    virtual void Speak(const std::string &utf8, const std::string &language, int rate) = 0;
    virtual void Stop() = 0;
};
