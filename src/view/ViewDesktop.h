#pragma once

#include <vector>

#include "counter/History.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Speech.h"

// The desktop as the drill view needs it: the platform's boxes and dialogs, the window of the
// practice calendar, and speech.
class ViewDesktop : public Desktop {
public:
    // The practice calendar window, drawn in the given colours (the list's).
    virtual void ShowPracticeCalendar(const history::Summary &summary, COLORREF back, COLORREF text) = 0;

    // The desktop's speech output.
    virtual Speech &GetSpeech() = 0;
    // The dialog of the voice and the speed, opening on `choice`; on OK the choice is left in it.
    virtual bool ChooseSpeech(const std::vector<SpeechVoice> &voices, SpeechChoice &choice) = 0;
};
