#pragma once

#include <array>

#include "platform/Controls.h"
#include "platform/Desktop.h"

// Dialog base units of the form's font: pixels per 4 horizontal and 8 vertical dialog units.
struct DialogBaseUnits {
    int x = 6;
    int y = 12;
};

// Makes the controls of the drill view's form in their order, at their first places.
void CreateFormControls(Form &form, DialogBaseUnits units);

// Places the controls when the view's size changes. The first change only measures where the
// template put the dictionary field, the groups and the help label; every later one lays the
// controls out from those measures. A drill box font whose line is taller than the default
// font's makes the box that much taller; the line below it moves down and the list gives up
// the height.
class Layout {
public:
    struct Measures {
        int helpLabelLeft = 0;
        int helpLabelWidth = 0;
        int helpLabelHeight = 0;
        int dictFieldLeft = 0;
        int dictFieldTop = 0;
        int kindGroupWidth = 0;
        int markGroupWidth = 0;
    };

    void OnSize(Form &form, Desktop &desktop, int cx, int cy);
    // The drill box's font changed: the controls are laid out again at the last size, once a
    // layout step has run.
    void OnBoxFontChanged(Form &form, Desktop &desktop);

    bool IsMeasured() const { return m_layoutMeasured; }
    const Measures &GetMeasures() const { return m_measures; }

private:
    void Place(Form &form, Desktop &desktop);

    bool m_layoutMeasured = false;
    Measures m_measures;
    // The labels on the line below the drill box, where the template put them.
    std::array<Rect, 3> m_labelPlaces{};
    bool m_laidOut = false;
    int m_cx = 0;
    int m_cy = 0;
};
