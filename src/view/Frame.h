#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Drawing.h"
#include "settings/Settings.h"

class DrillView;

// The main window's part of the program that is not a matter of widgets: its title, the
// placement probe at start and the close sequence.
namespace frame {

// Initial size of the main window before a placement or maximizing applies.
constexpr Size kInitialSize{770, 530};

// The 55-byte prefix followed by the date, "%4d年%2d月%2d日" (Shift-JIS).
std::string Title(const LocalTime &date);

// The placement stored in "Pocopoco.dat" of the current directory, if valid.
std::optional<settings::Placement> ProbePlacement();

// Where the window of a stored placement opens: as stored while any part of it lies on one of
// the screens' areas; a window wholly off them all is moved onto the first, its size kept, so
// that it is never lost out of sight.
Rect PlaceOnScreen(const Rect &window, const std::vector<Rect> &screens);

// The close of the main window: the save offer, then the placement written at offset 292 of the
// start folder's "Pocopoco.dat" (by its full path, whatever the current directory has become)
// when that file exists and could be read at start. False when a save failed: the window then
// stays open.
bool OnClose(DrillView &view, const Rect &windowRect, Size maximized);

} // namespace frame
