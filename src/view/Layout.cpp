/*
 * Makes the controls of the drill form from dialog units scaled to pixels, then lays them out in
 * pixels when the view changes size or the drill box changes font. The first size change that
 * finds the controls only measures; later ones store the size and run Place, and a font change
 * runs Place with that stored size. Place stacks the box, path field and list from the top and
 * hangs the groups and help label from the bottom, so the list takes the height between.
 */
#include "view/Layout.h"

#include <algorithm>

#include "platform/Text.h"
#include "view/Appearance.h"
#include "view/Commands.h"

namespace {
// The radio groups of the form.
enum RadioGroup { markGroup = 1, orderGroup, kindGroup, directionGroup };

// The labels on the line below the drill box, which follow the box down.
constexpr Control kLabelsBelowBox[] = {Control::statusLabel, Control::lineLabel, Control::dictionaryCaption};

// How much taller than its 50 pixels the drill box must be for its font: a line taller than
// the default font's takes the box's room beyond that line with it.
int BoxGrowth(const Form &form, Desktop &desktop) {
    const FormControl *box = form.Find(Control::drillBox);
    if (!box || !box->HasFont())
        return 0;
    // With a default line of 16 pixels, a box font of 30 gives 14 and one of 12 gives 0, so a
    // small font never shrinks the box.
    return std::max(0, desktop.FontLineHeight(box->GetFont()) -
                           desktop.FontLineHeight(DefaultFontDescription()));
}
} // namespace

void CreateFormControls(Form &form, DialogBaseUnits units) {
    auto place = [units](FormControl &c, int x, int y, int w, int h) {
        // Multiplying before dividing keeps the fraction until the end: with units.x at 6, 5
        // dialog units become 30 / 4 = 7 pixels, where 5 / 4 * 6 would give 6.
        c.SetGeometry(x * units.x / 4, y * units.y / 8, w * units.x / 4, h * units.y / 8);
    };
    auto radio = [&](Control id, const char8_t *text, int group, int x, int y, int w, int h) {
        place(form.Add<Button>(id, Sjis(text), Button::Kind::radio, group), x, y, w, h);
    };
    auto label = [&](Control id, const char8_t *text, int x, int y, int w, int h) {
        place(form.Add<Label>(id, Sjis(text)), x, y, w, h);
    };
    // The help label, the list and the drill box come first: the front end makes their widgets
    // in this order.
    FormControl &help = form.Add<Label>(Control::helpLabel, "Static99");
    FormControl &list = form.Add<LineList>(Control::dictionaryList);
    FormControl &box = form.Add<TextField>(Control::drillBox);
    place(box, 5, 2, 475, 34);
    place(list, 0, 54, 180, 224);
    radio(Control::allLines, u8"すべての行", markGroup, 165, 298, 55, 10);
    radio(Control::markedOnly, u8"アスタリスク行のみ", markGroup, 220, 298, 85, 10);
    label(Control::markGroup, u8"アスタリスク行", 160, 288, 155, 24);
    radio(Control::fileOrder, u8"記載順", orderGroup, 165, 326, 47, 10);
    radio(Control::randomOrder, u8"ランダム", orderGroup, 220, 326, 50, 10);
    label(Control::orderGroup, u8"表示する順序", 160, 316, 155, 24);
    radio(Control::kindBoth, u8"両方", kindGroup, 10, 298, 30, 10);
    radio(Control::kindWords, u8"単語のみ", kindGroup, 45, 298, 43, 10);
    radio(Control::kindExamples, u8"例文のみ", kindGroup, 95, 298, 45, 10);
    label(Control::kindGroup, u8"単語 or 例文", 5, 288, 150, 24);
    // The reference taken at the top is used here after many more Add calls, so Form must not move
    // its controls as it grows.
    place(help, 315, 280, 170, 64);
    label(Control::statusLabel, u8"Static1", 5, 40, 160, 10);
    place(form.Add<TextField>(Control::dictionaryField, true), 310, 38, 170, 14);
    label(Control::directionGroup, u8"練習順序", 5, 316, 150, 24);
    radio(Control::foreignFirst, u8"外国語→日本語", directionGroup, 10, 326, 70, 10);
    radio(Control::japaneseFirst, u8"日本語→外国語", directionGroup, 80, 326, 70, 10);
    label(Control::dictionaryCaption, u8"現在の辞書ファイル", 235, 40, 75, 8);
    label(Control::lineLabel, u8"Static2", 175, 40, 45, 8);
    // The round's score, in the lower right corner of the drill box, where the learner looks;
    // made last so that it lies over the box.
    label(Control::scoreLabel, u8"", 8, 27, 469, 8);
}

void Layout::OnSize(Form &form, Desktop &desktop, int cx, int cy) {
    // CreateFormControls makes the controls together, so finding the box stands for the others
    // that are used below without a check.
    if (!form.Find(Control::drillBox))
        return;
    if (!m_layoutMeasured) {
        const Rect frame = desktop.GetMainWindowRect();
        const Rect viewOnScreen = desktop.GetViewScreenRect();
        Measures &m = m_measures;
        const Rect field = form.Find(Control::dictionaryField)->Geometry();
        const Rect help = form.Find(Control::helpLabel)->Geometry();
        // This is the distance from the main window's left edge, not the view's: with the view at
        // 108, the frame at 100 and the field at 465 it is 473.
        m.dictFieldLeft = viewOnScreen.left + field.left - frame.left;
        m.dictFieldTop = 55;
        m.kindGroupWidth = form.Find(Control::kindGroup)->Geometry().Width();
        m.markGroupWidth = form.Find(Control::markGroup)->Geometry().Width();
        m.helpLabelLeft = viewOnScreen.left + help.left - frame.left;
        m.helpLabelWidth = help.Width();
        m.helpLabelHeight = help.Height();
        for (std::size_t i = 0; i < m_labelPlaces.size(); ++i)
            if (const FormControl *label = form.Find(kLabelsBelowBox[i]))
                m_labelPlaces[i] = label->Geometry();
        m_layoutMeasured = true;
        // The measuring call drops its cx and cy and leaves m_laidOut false, so a font change
        // before the next size change does nothing.
        return;
    }
    m_cx = cx;
    m_cy = cy;
    m_laidOut = true;
    Place(form, desktop);
}

void Layout::OnBoxFontChanged(Form &form, Desktop &desktop) {
    if (m_laidOut)
        Place(form, desktop);
}

void Layout::Place(Form &form, Desktop &desktop) {
    const Measures &m = m_measures;
    const int cx = m_cx;
    const int cy = m_cy;
    const int G = BoxGrowth(form, desktop);
    const int H = m.helpLabelHeight;
    // Halving rounds down, and the upper groups take H - H2, so an odd height loses no pixel: 97
    // splits into 49 above and 48 below.
    const int H2 = H / 2;
    const int W1 = m.kindGroupWidth;
    const int W2 = m.markGroupWidth;
    const int L = m.dictFieldLeft;
    auto move = [&form](Control id, int x, int y, int w, int h) { form.Find(id)->SetGeometry(x, y, w, h); };
    move(Control::drillBox, 5, 5, cx - 10, 50 + G);
    move(Control::dictionaryField, L, 55 + G, cx - 5 - L, 20);
    // The top moves down by G and the height shrinks by G, so the bottom edge stays at cy - H -
    // 10, just above the groups. With cy 600, H 96 and G 14 the list starts at 94, is 400 high and
    // ends at 494.
    move(Control::dictionaryList, 5, 80 + G, cx - 10, cy - H - 90 - G);
    move(Control::kindGroup, 5, cy - H - 5, W1, H - H2 - 5);
    move(Control::markGroup, W1 + 10, cy - H - 5, W2, H - H2 - 5);
    move(Control::directionGroup, 5, cy - H2 - 5, W1, H2);
    move(Control::orderGroup, W1 + 10, cy - H2 - 5, W2, H2);
    move(Control::kindBoth, 15, cy - H + 15, 50, 20);
    move(Control::kindWords, 65, cy - H + 15, 80, 20);
    move(Control::kindExamples, 145, cy - H + 15, 80, 20);
    move(Control::allLines, W1 + 20, cy - H + 15, 90, 20);
    move(Control::markedOnly, W1 + 110, cy - H + 15, 130, 20);
    move(Control::foreignFirst, 15, cy - H2 + 15, 100, 20);
    move(Control::japaneseFirst, 120, cy - H2 + 15, 100, 20);
    move(Control::fileOrder, W1 + 20, cy - H2 + 15, 80, 20);
    move(Control::randomOrder, W1 + 110, cy - H2 + 15, 130, 20);
    move(Control::helpLabel, m.helpLabelLeft, cy - H - 5, m.helpLabelWidth, H);
    // The score ends at 54 + G, one pixel inside the bottom edge of the box at 55 + G.
    move(Control::scoreLabel, 10, 38 + G, cx - 20, 16);
    // With the default font these labels stay where the template put them.
    for (std::size_t i = 0; i < m_labelPlaces.size(); ++i) {
        FormControl *label = form.Find(kLabelsBelowBox[i]);
        const Rect &place = m_labelPlaces[i];
        // G is added to the recorded place, not the present one, so repeated layouts do not add up
        // and a return to the default font brings the labels back.
        if (label && label->Geometry() != Rect{place.left, place.top + G, place.right, place.bottom + G})
            label->SetGeometry(place.left, place.top + G, place.Width(), place.Height());
    }
}
