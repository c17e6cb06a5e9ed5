#include "view/Frame.h"

#include <algorithm>

#include "platform/Desktop.h"
#include "platform/Text.h"
#include "view/DrillView.h"

namespace frame {

std::string Title(const LocalTime &date) {
    std::string title;
    for (int i = 0; i < 11; ++i)
        title += Sjis(u8"\u3000");
    title += Sjis(u8"Ｐｏｃｏｐｏｃｏ");
    title += std::string(17, ' ');
    title += Format(Sjis(u8"%4d年%2d月%2d日").c_str(), date.year, date.month, date.day);
    return title;
}

std::optional<settings::Placement> ProbePlacement() { return settings::ProbePlacement("Pocopoco.dat"); }

Rect PlaceOnScreen(const Rect &window, const std::vector<Rect> &screens) {
    const auto overlaps = [&](const Rect &s) {
        return window.left < s.right && s.left < window.right && window.top < s.bottom &&
               s.top < window.bottom;
    };
    if (screens.empty() || std::any_of(screens.begin(), screens.end(), overlaps))
        return window;
    // Into the first screen's area, as near the stored place as it allows; a window larger than
    // the area keeps its top left corner on it.
    const Rect &s = screens.front();
    const int left = std::max(s.left, std::min(window.left, s.right - window.Width()));
    const int top = std::max(s.top, std::min(window.top, s.bottom - window.Height()));
    return {left, top, left + window.Width(), top + window.Height()};
}

bool OnClose(DrillView &view, const Rect &windowRect, Size maximized) {
    // A program that found its start folder in use wrote nothing and writes nothing.
    if (view.IsStartRefused() || view.HasEnded())
        return true;
    // A save the learner asked for that failed keeps the window open: closing now would lose
    // the changes that are only in the list.
    try {
        view.OfferDictionarySave();
    } catch (const FileError &e) {
        ReportFileError(view.GetDesktop(), e);
        return false;
    }
    // A settings file that could not be read at start is left as it is for the whole run.
    if (!view.Settings().IsUsable())
        return true;
    DispatchCommand(view.GetDesktop(),
                    [&] { view.StorePlacement(settings::Placement::FromWindow(windowRect, maximized)); });
    return true;
}

} // namespace frame
