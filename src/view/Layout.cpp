#include "view/Layout.h"

#include <algorithm>

#include "platform/Text.h"
#include "view/Appearance.h"
#include "view/Resource.h"

namespace {
// The radio groups of the form.
enum RadioGroup { markGroup = 1, orderGroup, kindGroup, directionGroup };

// The labels on the line below the drill box, which follow the box down.
constexpr int kLabelsBelowBox[] = {IDC_STATUS_LABEL, IDC_LINE_LABEL, IDC_DICT_CAPTION};

// How much taller than its 50 pixels the drill box must be for its font: a line taller than
// the default font's takes the box's room beyond that line with it.
int BoxGrowth(const CForm &form, Desktop &desktop) {
    const CWnd *box = form.GetDlgItem(IDC_DRILL_BOX);
    if (!box || !box->HasFont())
        return 0;
    return std::max(0, desktop.FontLineHeight(box->GetFont()) -
                           desktop.FontLineHeight(DefaultFontDescription()));
}
} // namespace

void CreateFormControls(CForm &form, DialogBaseUnits units) {
    auto place = [units](CWnd &c, int x, int y, int w, int h) {
        c.MoveWindow(x * units.x / 4, y * units.y / 8, w * units.x / 4, h * units.y / 8);
    };
    auto radio = [&](int id, const char8_t *text, int group, int x, int y, int w, int h) {
        place(form.Add<CButton>(id, Sjis(text), CButton::Kind::radio, group), x, y, w, h);
    };
    auto label = [&](int id, const char8_t *text, int x, int y, int w, int h) {
        place(form.Add<CStatic>(id, Sjis(text)), x, y, w, h);
    };
    // The help label, the list and the drill box come first: the front end makes their widgets
    // in this order.
    CWnd &help = form.Add<CStatic>(IDC_HELP_LABEL, "Static99");
    CWnd &list = form.Add<CListBox>(IDC_DICT_LIST);
    CWnd &box = form.Add<CEdit>(IDC_DRILL_BOX);
    place(box, 5, 2, 475, 34);
    place(list, 0, 54, 180, 224);
    radio(IDC_ALL_LINES, u8"すべての行", markGroup, 165, 298, 55, 10);
    radio(IDC_MARKED_ONLY, u8"アスタリスク行のみ", markGroup, 220, 298, 85, 10);
    label(IDC_MARK_GROUP, u8"アスタリスク行", 160, 288, 155, 24);
    radio(IDC_FILE_ORDER, u8"記載順", orderGroup, 165, 326, 47, 10);
    radio(IDC_RANDOM_ORDER, u8"ランダム", orderGroup, 220, 326, 50, 10);
    label(IDC_ORDER_GROUP, u8"表示する順序", 160, 316, 155, 24);
    radio(IDC_KIND_BOTH, u8"両方", kindGroup, 10, 298, 30, 10);
    radio(IDC_KIND_WORDS, u8"単語のみ", kindGroup, 45, 298, 43, 10);
    radio(IDC_KIND_EXAMPLES, u8"例文のみ", kindGroup, 95, 298, 45, 10);
    label(IDC_KIND_GROUP, u8"単語 or 例文", 5, 288, 150, 24);
    place(help, 315, 280, 170, 64);
    label(IDC_STATUS_LABEL, u8"Static1", 5, 40, 160, 10);
    place(form.Add<CEdit>(IDC_DICT_FIELD, true), 310, 38, 170, 14);
    label(IDC_DIRECTION_GROUP, u8"練習順序", 5, 316, 150, 24);
    radio(IDC_FOREIGN_FIRST, u8"外国語→日本語", directionGroup, 10, 326, 70, 10);
    radio(IDC_JAPANESE_FIRST, u8"日本語→外国語", directionGroup, 80, 326, 70, 10);
    label(IDC_DICT_CAPTION, u8"現在の辞書ファイル", 235, 40, 75, 8);
    label(IDC_LINE_LABEL, u8"Static2", 175, 40, 45, 8);
    // The round's score, in the lower right corner of the drill box, where the learner looks;
    // made last so that it lies over the box.
    label(IDC_SCORE_LABEL, u8"", 8, 27, 469, 8);
}

void Layout::OnSize(CForm &form, Desktop &desktop, int cx, int cy) {
    if (!form.GetDlgItem(IDC_DRILL_BOX))
        return;
    if (!m_layoutMeasured) {
        const CRect frame = desktop.GetMainWindowRect();
        const CRect viewOnScreen = desktop.GetViewScreenRect();
        Measures &m = m_measures;
        const CRect field = form.GetDlgItem(IDC_DICT_FIELD)->GetRect();
        const CRect help = form.GetDlgItem(IDC_HELP_LABEL)->GetRect();
        m.dictFieldLeft = viewOnScreen.left + field.left - frame.left;
        m.dictFieldTop = 55;
        m.kindGroupWidth = form.GetDlgItem(IDC_KIND_GROUP)->GetRect().Width();
        m.markGroupWidth = form.GetDlgItem(IDC_MARK_GROUP)->GetRect().Width();
        m.helpLabelLeft = viewOnScreen.left + help.left - frame.left;
        m.helpLabelWidth = help.Width();
        m.helpLabelHeight = help.Height();
        for (std::size_t i = 0; i < m_labelPlaces.size(); ++i)
            if (const CWnd *label = form.GetDlgItem(kLabelsBelowBox[i]))
                m_labelPlaces[i] = label->GetRect();
        m_layoutMeasured = true;
        return;
    }
    m_cx = cx;
    m_cy = cy;
    m_laidOut = true;
    Place(form, desktop);
}

void Layout::OnBoxFontChanged(CForm &form, Desktop &desktop) {
    if (m_laidOut)
        Place(form, desktop);
}

void Layout::Place(CForm &form, Desktop &desktop) {
    const Measures &m = m_measures;
    const int cx = m_cx;
    const int cy = m_cy;
    const int G = BoxGrowth(form, desktop);
    const int H = m.helpLabelHeight;
    const int H2 = H / 2;
    const int W1 = m.kindGroupWidth;
    const int W2 = m.markGroupWidth;
    const int L = m.dictFieldLeft;
    auto move = [&form](int id, int x, int y, int w, int h) { form.GetDlgItem(id)->MoveWindow(x, y, w, h); };
    move(IDC_DRILL_BOX, 5, 5, cx - 10, 50 + G);
    move(IDC_DICT_FIELD, L, 55 + G, cx - 5 - L, 20);
    move(IDC_DICT_LIST, 5, 80 + G, cx - 10, cy - H - 90 - G);
    move(IDC_KIND_GROUP, 5, cy - H - 5, W1, H - H2 - 5);
    move(IDC_MARK_GROUP, W1 + 10, cy - H - 5, W2, H - H2 - 5);
    move(IDC_DIRECTION_GROUP, 5, cy - H2 - 5, W1, H2);
    move(IDC_ORDER_GROUP, W1 + 10, cy - H2 - 5, W2, H2);
    move(IDC_KIND_BOTH, 15, cy - H + 15, 50, 20);
    move(IDC_KIND_WORDS, 65, cy - H + 15, 80, 20);
    move(IDC_KIND_EXAMPLES, 145, cy - H + 15, 80, 20);
    move(IDC_ALL_LINES, W1 + 20, cy - H + 15, 90, 20);
    move(IDC_MARKED_ONLY, W1 + 110, cy - H + 15, 130, 20);
    move(IDC_FOREIGN_FIRST, 15, cy - H2 + 15, 100, 20);
    move(IDC_JAPANESE_FIRST, 120, cy - H2 + 15, 100, 20);
    move(IDC_FILE_ORDER, W1 + 20, cy - H2 + 15, 80, 20);
    move(IDC_RANDOM_ORDER, W1 + 110, cy - H2 + 15, 130, 20);
    move(IDC_HELP_LABEL, m.helpLabelLeft, cy - H - 5, m.helpLabelWidth, H);
    move(IDC_SCORE_LABEL, 10, 38 + G, cx - 20, 16);
    // With the default font these labels stay where the template put them.
    for (std::size_t i = 0; i < m_labelPlaces.size(); ++i) {
        CWnd *label = form.GetDlgItem(kLabelsBelowBox[i]);
        const CRect &place = m_labelPlaces[i];
        if (label && label->GetRect() != CRect{place.left, place.top + G, place.right, place.bottom + G})
            label->MoveWindow(place.left, place.top + G, place.Width(), place.Height());
    }
}
