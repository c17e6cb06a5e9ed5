#include "view/Appearance.h"

#include <cstdlib>

#include "platform/Text.h"

namespace {
// Longest face name the font dialog's buffer holds.
constexpr std::size_t kDialogFaceNameBytes = 31;

// The program's value of the desktop's colour set: the highlight colours as found, light grey
// windows with black text.
SystemColors ProgramColors(const SystemColors &found) {
    return {found.highlight, found.highlightText, MakeRgb(240, 240, 240), MakeRgb(0, 0, 0)};
}

settings::Field BackField(Painted which) {
    return which == Painted::drillBox ? settings::boxBackColor : settings::listBackColor;
}
settings::Field TextColorField(Painted which) {
    return which == Painted::drillBox ? settings::boxTextColor : settings::listTextColor;
}
settings::Field FontField(Painted which) {
    return which == Painted::drillBox ? settings::boxFont : settings::listFont;
}
} // namespace

Appearance::Appearance(Desktop &desktop, FormControl &drillBox, FormControl &list)
    : m_desktop(desktop), m_drillBox(drillBox), m_listBox(list), m_sysColors(desktop.GetSystemColors()) {
    m_desktop.SetSystemColors(ProgramColors(m_sysColors));
}

Appearance::~Appearance() { m_desktop.SetSystemColors(m_sysColors); }

void Appearance::Load(const SettingsFile &settings) {
    for (const Painted which : {Painted::drillBox, Painted::list}) {
        Look &look = Of(which);
        look.back = settings.StoredColor(BackField(which));
        look.text = settings.StoredColor(TextColorField(which));
        if (look.back == look.text) {
            look.back = m_sysColors.window;
            look.text = m_sysColors.windowText;
        }
    }
    ApplyColors();
    for (const Painted which : {Painted::drillBox, Painted::list}) {
        Of(which).font = settings.StoredFont(FontField(which));
        DescribeFont(Of(which).font);
        ApplyFont(which);
    }
}

// The colour dialog always opens on black; Cancel leaves everything as it was. The desktop's
// colours are set again after every change so that everything repaints.
bool Appearance::ChangeColor(Rgb &color, settings::Field field, SettingsFile &settings) {
    const auto chosen = m_desktop.ChooseColor(0);
    if (!chosen)
        return false;
    color = *chosen;
    ApplyProgramColors();
    ApplyColors();
    settings.WriteColor(field, color);
    return true;
}

bool Appearance::ChangeTextColor(Painted which, SettingsFile &settings) {
    return ChangeColor(Of(which).text, TextColorField(which), settings);
}

bool Appearance::ChangeBackColor(Painted which, SettingsFile &settings) {
    return ChangeColor(Of(which).back, BackField(which), settings);
}

// The font dialog opens on the stored font (or the default one). A font that cannot be made is
// reported, yet the choice is still kept and stored.
bool Appearance::ChangeFont(Painted which, SettingsFile &settings) {
    settings::FontRecord &stored = Of(which).font;
    DescribeFont(stored);
    if (!m_desktop.ChooseFont(m_font))
        return false;
    ApplyFont(which);
    stored.height = static_cast<std::uint16_t>(std::abs(m_font.height));
    stored.weight = static_cast<std::uint16_t>(m_font.weight);
    stored.italic = m_font.italic;
    stored.faceName = std::string(CutAtCharBoundary(m_font.faceName, kDialogFaceNameBytes));
    settings.WriteFont(FontField(which), stored);
    return true;
}

// Zeros are stored because an equal background and text colour is what makes the next start
// take the window colours.
void Appearance::ResetColors(SettingsFile &settings) {
    for (Look *look : {&m_box, &m_list}) {
        look->back = m_sysColors.window;
        look->text = m_sysColors.windowText;
    }
    ApplyProgramColors();
    ApplyColors();
    settings.WriteColor(settings::boxBackColor, 0);
    settings.WriteColor(settings::boxTextColor, 0);
    settings.WriteColor(settings::listBackColor, 0);
    settings.WriteColor(settings::listTextColor, 0);
}

void Appearance::ApplyColors() {
    m_drillBox.SetColors(m_box.back, m_box.text);
    m_listBox.SetColors(m_list.back, m_list.text);
}

void Appearance::ApplyProgramColors() { m_desktop.SetSystemColors(ProgramColors(m_sysColors)); }

FontSpec DefaultFontDescription() {
    FontSpec font;
    font.height = -18;
    font.weight = kNormalWeight;
    font.charSet = kDefaultCharSet;
    font.faceName = Sjis(u8"ＭＳ ゴシック");
    return font;
}

void Appearance::DescribeFont(const settings::FontRecord &font) {
    m_font = DefaultFontDescription();
    if (!font.faceName.empty()) {
        m_font.height = -font.height;
        m_font.weight = font.weight;
        m_font.italic = font.italic;
        m_font.faceName = font.faceName;
    }
}

void Appearance::ApplyFont(Painted which) {
    if (!m_desktop.CanCreateFont(m_font)) {
        m_desktop.MessageBox("Unable to create font", "Error", MessageButtons::ok, MessageIcon::none);
        return;
    }
    ControlOf(which).SetFont(m_font);
}
