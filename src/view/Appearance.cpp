#include "view/PocopocoView.h"

#include <cstdlib>

#include "platform/Text.h"
#include "settings/Settings.h"

namespace {

// Longest face name the font dialog's buffer holds.
constexpr std::size_t kDialogFaceNameBytes = 31;

// The program's value of the system colour set: the highlight colours as found, light grey
// windows with black text. Re-applied after every colour change so that everything repaints.
void ApplyProgramColors(CPocopocoView &view) {
    view.GetDesktop().SetSystemColors(
        {view.m_sysHighlightColor, view.m_sysHighlightTextColor, RGB(240, 240, 240), RGB(0, 0, 0)});
}

// One colour command: the dialog always opens on black; Cancel leaves everything as it was.
// `brush` is given for the background colours only.
void ChangeColor(CPocopocoView &view, COLORREF &color, COLORREF *brush, std::size_t offset) {
    const auto chosen = view.GetDesktop().ChooseColor(0);
    if (!chosen)
        return;
    color = *chosen;
    if (brush)
        *brush = color;
    ApplyProgramColors(view);
    view.OnCtlColor();
    view.WriteSettingsField(offset, settings::ColorBytes(color));
    view.m_editing = 0;
}

// The stored font of one control, as members of the view.
struct StoredFont {
    int &height;
    int &weight;
    std::uint8_t &italic;
    std::string &faceName;
};

// One font command: the dialog opens on the stored font (or the default one). A font that
// cannot be made is reported by ApplyFont, yet the choice is still kept and stored.
void ChangeFont(CPocopocoView &view, int which, StoredFont stored, std::size_t offset) {
    view.DescribeFont(stored.height, stored.weight, stored.italic, stored.faceName);
    if (!view.GetDesktop().ChooseFont(view.m_logFont))
        return;
    view.ApplyFont(which);
    const LOGFONT &font = view.m_logFont;
    stored.height = std::abs(font.lfHeight);
    stored.weight = font.lfWeight;
    stored.italic = font.lfItalic;
    stored.faceName = std::string(CutAtCharBoundary(font.lfFaceName, kDialogFaceNameBytes));
    const settings::FontRecord record{static_cast<std::uint16_t>(stored.height),
                                      static_cast<std::uint16_t>(stored.weight), stored.italic,
                                      stored.faceName};
    view.WriteSettingsField(offset, record.Encode());
    view.m_editing = 0;
}

} // namespace

void CPocopocoView::OnBoxTextColor() {
    ChangeColor(*this, m_boxTextColor, nullptr, settings::boxTextColor);
}

void CPocopocoView::OnBoxBackColor() {
    ChangeColor(*this, m_boxBackColor, &m_boxBrush, settings::boxBackColor);
}

void CPocopocoView::OnListTextColor() {
    ChangeColor(*this, m_listTextColor, nullptr, settings::listTextColor);
}

void CPocopocoView::OnListBackColor() {
    ChangeColor(*this, m_listBackColor, &m_listBrush, settings::listBackColor);
}

void CPocopocoView::OnBoxFont() {
    ChangeFont(*this, 0, {m_boxFontHeight, m_boxFontWeight, m_boxItalic, m_boxFaceName}, settings::boxFont);
}

void CPocopocoView::OnListFont() {
    ChangeFont(*this, 1, {m_listFontHeight, m_listFontWeight, m_listItalic, m_listFaceName},
               settings::listFont);
}

// Back to the desktop's own window colours. Zeros are stored because an equal background and
// text colour is what makes the next start take the window colours.
void CPocopocoView::OnResetColors() {
    m_boxBackColor = m_sysWindowColor;
    m_listBackColor = m_sysWindowColor;
    m_boxTextColor = m_sysWindowTextColor;
    m_listTextColor = m_sysWindowTextColor;
    ApplyProgramColors(*this);
    m_boxBrush = m_boxBackColor;
    m_listBrush = m_listBackColor;
    OnCtlColor();
    const std::string zeros(8, '\0');
    WriteSettingsField(settings::boxBackColor, zeros);
    WriteSettingsField(settings::listBackColor, zeros);
    m_editing = 0;
}

void CPocopocoView::ApplyFont(int which) {
    if (!m_desktop.CanCreateFont(m_logFont)) {
        m_desktop.MessageBox("Unable to create font", "Error", MbButtons::ok, MbIcon::none);
        return;
    }
    (which == 0 ? static_cast<CWnd &>(m_drillBox) : static_cast<CWnd &>(m_dictList)).SetFont(m_logFont);
}

void CPocopocoView::OnCtlColor() {
    m_drillBox.SetColors(m_boxBrush, m_boxTextColor);
    m_dictList.SetColors(m_listBrush, m_listTextColor);
}
