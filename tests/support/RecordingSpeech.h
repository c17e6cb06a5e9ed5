#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Speech.h"

// Speech for tests: records what was spoken and stopped, in order, and plays nothing.
class RecordingSpeech : public Speech {
public:
    // One call: Speak with its text (UTF-8), language and rate, or Stop (stop set, text empty).
    struct Event {
        bool stop = false;
        std::string text;
        std::string language;
        int rate = 0;
        bool operator==(const Event &) const = default;
    };

    SpeechState State() override {
        ++stateQueries;
        return state;
    }
    std::vector<SpeechVoice> Voices() override { return voices; }
    void Speak(const std::string &utf8, const std::string &language, int rate) override {
        events.push_back({false, utf8, language, rate});
    }
    void Stop() override { events.push_back({true, {}, {}, 0}); }

    // The texts spoken so far, in order, without the stops.
    std::vector<std::string> Spoken() const;

    SpeechState state = SpeechState::ready;
    std::vector<SpeechVoice> voices{{"de", "German"}, {"en", "English"}, {"fr", "French"}};
    std::vector<Event> events;
    int stateQueries = 0;
};

// Printed in test failures.
void PrintTo(const RecordingSpeech::Event &event, std::ostream *os);
