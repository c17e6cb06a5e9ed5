#include "view/PocopocoView.h"

#include <algorithm>

#include "dictionary/PathKind.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"

namespace {
// The radio groups of the form.
enum RadioGroup { markGroup = 1, orderGroup, kindGroup, directionGroup };
} // namespace

int AfxMessageBox(CPocopocoView &view, const std::string &text, MbButtons buttons) {
    return AfxMessageBox(view.GetDesktop(), text, buttons);
}

CPocopocoView::CPocopocoView(Desktop &desktop, DialogBaseUnits units)
    : m_desktop(desktop), m_helpLabel(m_form.Add<CStatic>(IDC_HELP_LABEL, "Static99")),
      m_dictList(m_form.Add<CListBox>(IDC_DICT_LIST)), m_drillBox(m_form.Add<CEdit>(IDC_DRILL_BOX)),
      m_practiceLineNo(kMaxPracticeItems, 0), m_practiceLines(kMaxPracticeItems), m_units(units) {
    CreateControls();
    const SystemColors saved = m_desktop.GetSystemColors();
    m_sysHighlightColor = saved.highlight;
    m_sysHighlightTextColor = saved.highlightText;
    m_sysWindowColor = saved.window;
    m_sysWindowTextColor = saved.windowText;
    m_desktop.SetSystemColors({m_sysHighlightColor, m_sysHighlightTextColor, RGB(240, 240, 240), RGB(0, 0, 0)});
}

CPocopocoView::~CPocopocoView() {
    m_desktop.SetSystemColors({m_sysHighlightColor, m_sysHighlightTextColor, m_sysWindowColor, m_sysWindowTextColor});
}

CStatic &CPocopocoView::AddStatic(int id, const char8_t *text, int x, int y, int w, int h) {
    auto &c = m_form.Add<CStatic>(id, Sjis(text));
    c.MoveWindow(x * m_units.x / 4, y * m_units.y / 8, w * m_units.x / 4, h * m_units.y / 8);
    return c;
}

// The controls of form 101 in template order, at their template places.
void CPocopocoView::CreateControls() {
    auto place = [this](CWnd &c, int x, int y, int w, int h) {
        c.MoveWindow(x * m_units.x / 4, y * m_units.y / 8, w * m_units.x / 4, h * m_units.y / 8);
    };
    auto radio = [&](int id, const char8_t *text, int group, int x, int y, int w, int h) {
        place(m_form.Add<CButton>(id, Sjis(text), CButton::Kind::radio, group), x, y, w, h);
    };
    place(m_drillBox, 5, 2, 475, 34);
    place(m_dictList, 0, 54, 180, 224);
    radio(IDC_ALL_LINES, u8"すべての行", markGroup, 165, 298, 55, 10);
    radio(IDC_MARKED_ONLY, u8"アスタリスク行のみ", markGroup, 220, 298, 85, 10);
    AddStatic(IDC_MARK_GROUP, u8"アスタリスク行", 160, 288, 155, 24);
    radio(IDC_FILE_ORDER, u8"記載順", orderGroup, 165, 326, 47, 10);
    radio(IDC_RANDOM_ORDER, u8"ランダム", orderGroup, 220, 326, 50, 10);
    AddStatic(IDC_ORDER_GROUP, u8"表示する順序", 160, 316, 155, 24);
    radio(IDC_KIND_BOTH, u8"両方", kindGroup, 10, 298, 30, 10);
    radio(IDC_KIND_WORDS, u8"単語のみ", kindGroup, 45, 298, 43, 10);
    radio(IDC_KIND_EXAMPLES, u8"例文のみ", kindGroup, 95, 298, 45, 10);
    AddStatic(IDC_KIND_GROUP, u8"単語 or 例文", 5, 288, 150, 24);
    place(m_helpLabel, 315, 280, 170, 64);
    AddStatic(IDC_STATUS_LABEL, u8"Static1", 5, 40, 160, 10);
    place(m_form.Add<CEdit>(IDC_DICT_FIELD, true), 310, 38, 170, 14);
    AddStatic(IDC_DIRECTION_GROUP, u8"練習順序", 5, 316, 150, 24);
    radio(IDC_FOREIGN_FIRST, u8"外国語→日本語", directionGroup, 10, 326, 70, 10);
    radio(IDC_JAPANESE_FIRST, u8"日本語→外国語", directionGroup, 80, 326, 70, 10);
    AddStatic(IDC_DICT_CAPTION, u8"現在の辞書ファイル", 235, 40, 75, 8);
    AddStatic(IDC_LINE_LABEL, u8"Static2", 175, 40, 45, 8);
}

void CPocopocoView::WriteSettingsField(std::size_t offset, std::string_view bytes) {
    if (m_settingsUsable)
        settings::WriteField(m_settingsPath, offset, bytes);
}

void CPocopocoView::DescribeFont(int height, int weight, std::uint8_t italic, const std::string &faceName) {
    m_logFont = LOGFONT{};
    m_logFont.lfHeight = -18;
    m_logFont.lfWeight = FW_NORMAL;
    m_logFont.lfCharSet = DEFAULT_CHARSET;
    m_logFont.lfFaceName = Sjis(u8"ＭＳ ゴシック");
    if (!faceName.empty()) {
        m_logFont.lfHeight = -height;
        m_logFont.lfWeight = weight;
        m_logFont.lfItalic = italic;
        m_logFont.lfFaceName = faceName;
    }
}

void CPocopocoView::OnInitialUpdate() {
    m_startDirectory = GetCurrentDirectoryA();
    m_settingsPath = JoinPath(m_startDirectory, "Pocopoco.dat");
    m_version = 125;
    m_form.SetDlgItemText(IDC_LINE_LABEL, "");
    m_helpLabel.SetWindowText(Sjis(u8"Enter, ↓: 通常の練習\n"
                                   u8"↑: 逆方向に表示\n"
                                   u8"Ctrl+F: 文字列の検索\n"
                                   u8"F2: リストの指定行の内容修正\n"
                                   u8"F3: 検索の次候補(下), Shift+F3: 次候補(上)\n"
                                   u8"F5: リスト指定行の * のオンオフ\n"
                                   u8"F6: リスト指定行の + のオンオフ\n"
                                   u8"ダブルクリックするとその行から練習開始\n"));

    // A settings file that cannot be made or read is reported; the run then goes on with the
    // start values and leaves the file alone.
    settings::Buffer buffer{};
    try {
        if (GetPathKind(m_settingsPath.c_str()) != 1)
            settings::Create(m_settingsPath);
        buffer = settings::ReadAll(m_settingsPath);
    } catch (const CFileException &e) {
        ReportFileError(m_desktop, e);
        m_settingsUsable = false;
        buffer = {};
    }

    m_dictPath.clear();
    m_form.SetDlgItemText(IDC_STATUS_LABEL, "");
    const std::string storedDict = settings::ReadPathField(buffer, settings::dictionaryPath);
    if (GetPathKind(storedDict.c_str()) == 1)
        m_dictPath = storedDict;

    m_countPath = settings::ReadPathField(buffer, settings::countFilePath);
    DispatchCommand(m_desktop, [this] { CreateCountFile(); });

    m_boxBackColor = settings::ReadColor(buffer, settings::boxBackColor);
    m_boxTextColor = settings::ReadColor(buffer, settings::boxTextColor);
    m_listBackColor = settings::ReadColor(buffer, settings::listBackColor);
    m_listTextColor = settings::ReadColor(buffer, settings::listTextColor);
    if (m_boxBackColor == m_boxTextColor) {
        m_boxBackColor = m_sysWindowColor;
        m_boxTextColor = m_sysWindowTextColor;
    }
    if (m_listBackColor == m_listTextColor) {
        m_listBackColor = m_sysWindowColor;
        m_listTextColor = m_sysWindowTextColor;
    }
    m_boxBrush = m_boxBackColor;
    m_listBrush = m_listBackColor;
    OnCtlColor();

    const auto boxFont = settings::FontRecord::Decode(buffer, settings::boxFont);
    const auto listFont = settings::FontRecord::Decode(buffer, settings::listFont);
    m_boxFontHeight = boxFont.height;
    m_boxFontWeight = boxFont.weight;
    m_boxItalic = boxFont.italic;
    m_boxFaceName = boxFont.faceName;
    m_listFontHeight = listFont.height;
    m_listFontWeight = listFont.weight;
    m_listItalic = listFont.italic;
    m_listFaceName = listFont.faceName;
    DescribeFont(m_boxFontHeight, m_boxFontWeight, m_boxItalic, m_boxFaceName);
    ApplyFont(0);
    DescribeFont(m_listFontHeight, m_listFontWeight, m_listItalic, m_listFaceName);
    ApplyFont(1);

    const auto kind = buffer[settings::itemKind];
    m_form.CheckDlgButton(kind == 1 ? IDC_KIND_WORDS : kind == 2 ? IDC_KIND_EXAMPLES : IDC_KIND_BOTH, BST_CHECKED);
    m_form.CheckDlgButton(buffer[settings::markedOnly] == 1 ? IDC_MARKED_ONLY : IDC_ALL_LINES, BST_CHECKED);
    m_form.CheckDlgButton(buffer[settings::japaneseFirst] == 1 ? IDC_JAPANESE_FIRST : IDC_FOREIGN_FIRST, BST_CHECKED);
    m_form.CheckDlgButton(buffer[settings::randomOrder] == 1 ? IDC_RANDOM_ORDER : IDC_FILE_ORDER, BST_CHECKED);

    m_listContent = 0;
    m_practiceCount = 0;
    if (GetPathKind(m_dictPath.c_str()) == 1) {
        bool loaded = false;
        DispatchCommand(m_desktop, [&] {
            LoadListFile(m_dictPath);
            m_listContent = 1;
            loaded = true;
        });
        if (loaded) {
            // A build that cannot write its working files (a full disk) is reported; the list and
            // the labels still show the dictionary, and the first step builds again.
            DispatchCommand(m_desktop, [this] { BuildPracticeSet(); });
            m_form.SetDlgItemText(IDC_STATUS_LABEL, Sjis(u8"辞書ファイルを下のリストに表示しています"));
            m_form.SetDlgItemText(IDC_DICT_FIELD, " " + m_dictPath);
        }
    }

    m_practiceStale = 1;
    m_restartPending = 1;
    m_pendingSteps = 0;
    m_matchCase = 0;
    m_editing = 0;
    m_dictModified = 0;
    m_searchText.clear();
    m_searchUpper.clear();
    FocusPathBox();
}

void CPocopocoView::OnSize(int cx, int cy) {
    CWnd *box = m_form.GetDlgItem(IDC_DRILL_BOX);
    if (!box)
        return;
    const CRect frame = m_desktop.GetMainWindowRect();
    const CRect viewOnScreen = m_desktop.GetViewScreenRect();
    if (m_layoutMeasured != 1) {
        const CRect field = m_form.GetDlgItem(IDC_DICT_FIELD)->GetRect();
        const CRect help = m_helpLabel.GetRect();
        m_dictFieldLeft = viewOnScreen.left + field.left - frame.left;
        m_dictFieldTop = 55;
        m_kindGroupWidth = m_form.GetDlgItem(IDC_KIND_GROUP)->GetRect().Width();
        m_markGroupWidth = m_form.GetDlgItem(IDC_MARK_GROUP)->GetRect().Width();
        m_helpLabelLeft = viewOnScreen.left + help.left - frame.left;
        m_helpLabelWidth = help.Width();
        m_helpLabelHeight = help.Height();
        m_layoutMeasured = 1;
        return;
    }
    const int H = m_helpLabelHeight;
    const int H2 = H / 2;
    const int W1 = m_kindGroupWidth;
    const int W2 = m_markGroupWidth;
    const int L = m_dictFieldLeft;
    auto move = [this](int id, int x, int y, int w, int h) { m_form.GetDlgItem(id)->MoveWindow(x, y, w, h); };
    move(IDC_DRILL_BOX, 5, 5, cx - 10, 50);
    move(IDC_DICT_FIELD, L, 55, cx - 5 - L, 20);
    move(IDC_DICT_LIST, 5, 80, cx - 10, cy - H - 90);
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
    move(IDC_HELP_LABEL, m_helpLabelLeft, cy - H - 5, m_helpLabelWidth, H);
}

bool CPocopocoView::OnCommand(int id) {
    switch (id) {
    case ID_ENTER: OnEnter(); break;
    case ID_DOWN: OnDown(); break;
    case ID_UP: OnUp(); break;
    case ID_FILE_OPEN: OnChooseDictionary(); break;
    case ID_SHOW_CURRENT_DICTIONARY:
    case ID_SHOW_CURRENT_DICTIONARY_KEY: OnShowCurrentDictionary(); break;
    case ID_SHOW_PRACTICE_FILE: OnShowPracticeFile(); break;
    case ID_CLEAR_LIST: OnClearList(); break;
    case ID_SHOW_MANUAL: OnShowManual(); break;
    case ID_BOX_TEXT_COLOR: OnBoxTextColor(); break;
    case ID_BOX_BACK_COLOR: OnBoxBackColor(); break;
    case ID_BOX_FONT: OnBoxFont(); break;
    case ID_LIST_TEXT_COLOR: OnListTextColor(); break;
    case ID_LIST_BACK_COLOR: OnListBackColor(); break;
    case ID_LIST_FONT: OnListFont(); break;
    case ID_RESET_COLORS: OnResetColors(); break;
    case ID_MARK_WORDS: OnMarkWords(); break;
    case ID_UNMARK_WORDS: OnUnmarkWords(); break;
    case ID_MARK_EXAMPLES: OnMarkExamples(); break;
    case ID_UNMARK_EXAMPLES: OnUnmarkExamples(); break;
    case ID_MARK_RANGE: OnMarkRange(); break;
    case ID_UNMARK_RANGE: OnUnmarkRange(); break;
    case ID_MARK_ALL: OnMarkAll(); break;
    case ID_UNMARK_ALL: OnUnmarkAll(); break;
    case ID_FIND_MENU: OnFindMenu(); break;
    case ID_FIND: OnFind(); break;
    case ID_FIND_NEXT: OnFindNext(); break;
    case ID_FIND_PREVIOUS: OnFindPrevious(); break;
    case ID_SHOW_ENTER_COUNT: OnShowEnterCount(); break;
    case ID_SHOW_PRACTICE_CALENDAR: OnShowPracticeCalendar(); break;
    case ID_EDIT_LINE: OnEditLine(); break;
    case ID_TOGGLE_ASTERISK: OnToggleAsterisk(); break;
    case ID_TOGGLE_START_MARK: OnToggleStartMark(); break;
    case ID_CORRECT_COUNT: OnCorrectCount(); break;
    case ID_RELOCATE_COUNT_FILE: OnRelocateCountFile(); break;
    default: return false;
    }
    return true;
}
