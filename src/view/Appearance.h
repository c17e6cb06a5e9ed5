#pragma once

#include <cstdint>
#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Drawing.h"
#include "settings/Settings.h"

// The font of the drill box and the list until the learner chooses one: 18-pixel "ＭＳ ゴシック".
FontSpec DefaultFontDescription();

// The two controls whose colours and font the learner chooses.
enum class Painted { drillBox, list };

// Colours and fonts of the drill box and the list, and the desktop's colour set, which the
// program changes for its run and gives back at the end.
class Appearance {
public:
    // Saves the desktop's colours and sets the program's own.
    Appearance(Desktop &desktop, FormControl &drillBox, FormControl &list);
    // Gives the desktop its colours back.
    ~Appearance();
    Appearance(const Appearance &) = delete;
    Appearance &operator=(const Appearance &) = delete;

    // The stored colours and fonts at start; equal stored back and text colours stand for the
    // desktop's window colours.
    void Load(const SettingsFile &settings);

    // The colour and font commands: the dialog, then the control repainted and the choice
    // stored. False when the dialog was cancelled.
    bool ChangeTextColor(Painted which, SettingsFile &settings);
    bool ChangeBackColor(Painted which, SettingsFile &settings);
    bool ChangeColor(Rgb &color, settings::Field field, SettingsFile &settings);
    bool ChangeFont(Painted which, SettingsFile &settings);
    // Back to the desktop's window colours, stored as zeros.
    void ResetColors(SettingsFile &settings);

    // Paints the drill box and the list with their colours.
    void ApplyColors();

    Rgb BackColor(Painted which) const { return Of(which).back; }
    Rgb TextColor(Painted which) const { return Of(which).text; }
    // The font as stored (empty face name: none chosen).
    const settings::FontRecord &StoredFont(Painted which) const { return Of(which).font; }

private:
    struct Look {
        Rgb back = 0; // also the colour of the background brush
        Rgb text = 0;
        settings::FontRecord font;
    };
    Look &Of(Painted which) { return which == Painted::drillBox ? m_box : m_list; }
    const Look &Of(Painted which) const { return which == Painted::drillBox ? m_box : m_list; }
    FormControl &ControlOf(Painted which) { return which == Painted::drillBox ? m_drillBox : m_listBox; }
    void ApplyProgramColors();
    // Fills m_font with the default description, overlaid with a stored font.
    void DescribeFont(const settings::FontRecord &font);
    void ApplyFont(Painted which);

    Desktop &m_desktop;
    FormControl &m_drillBox;
    FormControl &m_listBox;
    Look m_box;
    Look m_list;
    SystemColors m_sysColors;
    FontSpec m_font;
};
