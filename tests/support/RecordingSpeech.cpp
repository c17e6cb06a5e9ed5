/*
 * Reduces the recorded calls to the spoken texts, and prints one call readably, such as
 * Speak("Hund", de, 0) or Stop.
 */
#include "support/RecordingSpeech.h"

#include <ostream>

std::vector<std::string> RecordingSpeech::Spoken() const {
    std::vector<std::string> texts;
    for (const Event &e : events) {
        if (!e.stop)
            texts.push_back(e.text);
    }
    return texts;
}

void PrintTo(const RecordingSpeech::Event &event, std::ostream *os) {
    if (event.stop)
        *os << "Stop";
    else
        *os << "Speak(\"" << event.text << "\", " << event.language << ", " << event.rate << ")";
}
