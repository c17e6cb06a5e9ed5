#pragma once

#include "platform/Controls.h"
#include "platform/Desktop.h"

// Dialog base units of the form's font: pixels per 4 horizontal and 8 vertical dialog units.
struct DialogBaseUnits {
    int x = 6;
    int y = 12;
};

// Makes the controls of form 101 in template order, at their template places.
void CreateFormControls(CForm &form, DialogBaseUnits units);

// Places the controls when the view's size changes. The first change only measures where the
// template put the dictionary field, the groups and the help label; every later one lays the
// controls out from those measures.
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

    void OnSize(CForm &form, Desktop &desktop, int cx, int cy);

    bool IsMeasured() const { return m_layoutMeasured; }
    const Measures &GetMeasures() const { return m_measures; }

private:
    bool m_layoutMeasured = false;
    Measures m_measures;
};
