#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "counter/History.h"
#include "platform/Desktop.h"
#include "platform/Drawing.h"
#include "platform/Speech.h"

// What the practice calendar shows: the steps of each day, and the ○ and × of each day with the
// current dictionary's pairs in each box.
struct PracticePictures {
    history::DayCounts steps, right, wrong;
    history::Summary stepSummary;   // shaded by steps
    history::Summary answerSummary; // shaded by ○; its streaks count the days with any answer
    std::array<int, 6> boxes{};     // pairs in box 1 ... 6
    bool hasDictionary = false;
    bool showAnswers = false; // the view it opens on
};

// The desktop as the drill view needs it: the platform's boxes and dialogs, the window of the
// practice calendar, and speech.
class ViewDesktop : public Desktop {
public:
    // The practice calendar window, drawn in the given colours (the list's). True when the
    // learner left it on the view of answers.
    virtual bool ShowPracticeCalendar(const PracticePictures &pictures, Rgb back, Rgb text) = 0;
    // The dialog of the number of new pairs a day, opening on `current`; nullopt for Cancel.
    virtual std::optional<int> ChooseNewPerDay(int current) = 0;

    // The desktop's speech output.
    virtual Speech &GetSpeech() = 0;
    // The dialog of the voice and the speed, opening on `choice`; on OK the choice is left in it.
    virtual bool ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) = 0;

    // Asks the program that runs in `startFolder` to bring its window to the front; true when it
    // did so. False, at once or after a short wait, when nobody answers.
    virtual bool RaiseRunningWindow(const std::string &startFolder) = 0;
};
