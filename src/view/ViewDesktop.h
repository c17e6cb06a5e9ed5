#pragma once

#include "counter/History.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"

// The desktop as the drill view needs it: the platform's boxes and dialogs, and the window of
// the practice calendar.
class ViewDesktop : public Desktop {
public:
    // The practice calendar window, drawn in the given colours (the list's).
    virtual void ShowPracticeCalendar(const history::Summary &summary, COLORREF back, COLORREF text) = 0;
};
