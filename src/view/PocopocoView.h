#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "view/Resource.h"

// Line kinds of the mark commands.
enum LineKind : int {
    kindWordsAndExamples = 0,
    kindWords = 1,
    kindExamples = 2,
};

// Limits of the practice tables and the dictionary list.
constexpr int kMaxPracticeItems = 30002;
constexpr int kMaxLineBytes = 199;
constexpr int kMaxListLines = 30001;

// Dialog base units of the form's font: pixels per 4 horizontal and 8 vertical dialog units.
struct DialogBaseUnits {
    int x = 6;
    int y = 12;
};

// The drill view: the program's one window of state. Every command handler is a member; each
// subsystem's folder defines the members it owns.
class CPocopocoView {
    // Declared first: the control members below refer into the form.
    Desktop &m_desktop;
    CForm m_form;

public:
    // Builds the form's controls, saves the desktop's colours and sets the program's own.
    CPocopocoView(Desktop &desktop, DialogBaseUnits units = {});
    // Gives the desktop its colours back.
    ~CPocopocoView();
    CPocopocoView(const CPocopocoView &) = delete;
    CPocopocoView &operator=(const CPocopocoView &) = delete;

    // Routes a menu or keyboard command to its handler; false when the view has none for it.
    bool OnCommand(int id);

    // ---- initialisation (view/) ----
    void OnInitialUpdate();
    // Size changes of the view's client area: the measuring step, then the layout step.
    void OnSize(int cx, int cy);

    // ---- practice builder (drill/) ----
    void BuildPracticeSet();
    void FindStartPosition();
    // The generator: state * 214013 + 2531011, yielding (state >> 16) & 0x7FFF.
    int DrawRandom();

    // ---- stepping (drill/) ----
    void OnEnter();
    void OnDown();
    void OnUp();
    void StepForward();
    void ShowLineLabel();
    void SelectItemLine(int index);
    void FocusPathBox();

    // ---- options, double-click, practice file (drill/) ----
    void OnOptionClicked();
    void OnListDblClk();
    void OnShowPracticeFile();
    void OnListSelChange();

    // ---- dictionary loading (dictionary/) ----
    void LoadListFile(const std::string &path);

    // ---- dictionary selection, manual, saving (dictionary/) ----
    void OnChooseDictionary();
    void OnShowCurrentDictionary();
    void OnClearList();
    void OnShowManual();
    void OfferDictionarySave();
    void SaveDictionary();

    // ---- marks (dictionary/) ----
    void MarkLines(int firstLine, int lastLine, LineKind kind, int putMark);
    void OnMarkWords();
    void OnUnmarkWords();
    void OnMarkExamples();
    void OnUnmarkExamples();
    void OnMarkRange();
    void OnUnmarkRange();
    void OnMarkAll();
    void OnUnmarkAll();
    void OnToggleAsterisk();
    void OnToggleStartMark();

    // ---- line editing (dictionary/) ----
    void OnEditLine();
    void CommitLineEdit();

    // ---- search (dictionary/) ----
    void RunSearch();
    void OnFind();
    void OnFindMenu();
    void OnFindNext();
    void OnFindPrevious();
    bool LineMatches(const std::string &line) const;

    // ---- Enter count (counter/) ----
    void CreateCountFile();
    void UpdateCountFile();
    void OnShowEnterCount();
    void RefreshCountReport();
    void OnRelocateCountFile();
    void OnCorrectCount();
    void OnShowPracticeCalendar();

    // ---- appearance (view/) ----
    void OnBoxTextColor();
    void OnBoxBackColor();
    void OnBoxFont();
    void OnListTextColor();
    void OnListBackColor();
    void OnListFont();
    void OnResetColors();
    void ApplyFont(int which);
    // Paints the drill box and the list with their colours (the WM_CTLCOLOR answer).
    void OnCtlColor();

    // ---- shutdown ----
    void OnDestroy();

    // ---- the form and the desktop ----
    CForm &Form() { return m_form; }
    Desktop &GetDesktop() { return m_desktop; }
    // The start directory (the current directory when the view was initialised).
    const std::string &StartDirectory() const { return m_startDirectory; }

    // Controls bound to members.
    CStatic &m_helpLabel;
    CListBox &m_dictList;
    CEdit &m_drillBox;

    // ---- state ----
    int m_dictModified = 0;
    int m_listContent = 0;
    int m_inputMax = 0;
    int m_version = 0;
    int m_matchCase = 0;
    std::string m_dictPath;
    std::string m_inputMode;
    int m_layoutMeasured = 0;
    int m_helpLabelLeft = 0;
    int m_helpLabelWidth = 0;
    int m_helpLabelHeight = 0;
    int m_dictFieldLeft = 0;
    int m_dictFieldTop = 0;
    int m_kindGroupWidth = 0;
    int m_markGroupWidth = 0;
    int m_editing = 0;
    int m_practiceStale = 0;
    int m_restartPending = 0;
    int m_pendingSteps = 0;
    int m_practicePos = 0;
    int m_practiceCount = 0;
    std::vector<int> m_practiceLineNo;           // kMaxPracticeItems entries
    std::string m_countPath;                     // at most 100 bytes
    std::string m_settingsPath;
    std::string m_searchText;                    // at most 100 bytes
    std::string m_searchUpper;
    std::vector<std::string> m_practiceLines;    // kMaxPracticeItems entries
    COLORREF m_boxBackColor = 0;
    COLORREF m_boxTextColor = 0;
    int m_boxFontHeight = 0;
    int m_boxFontWeight = 0;
    std::uint8_t m_boxItalic = 0;
    std::string m_boxFaceName;
    COLORREF m_listBackColor = 0;
    COLORREF m_listTextColor = 0;
    int m_listFontHeight = 0;
    int m_listFontWeight = 0;
    std::uint8_t m_listItalic = 0;
    std::string m_listFaceName;
    COLORREF m_sysWindowColor = 0;
    COLORREF m_sysWindowTextColor = 0;
    COLORREF m_sysHighlightColor = 0;
    COLORREF m_sysHighlightTextColor = 0;
    COLORREF m_boxBrush = 0;  // colour of the drill box's background brush
    COLORREF m_listBrush = 0; // colour of the list's background brush
    LOGFONT m_logFont;

    // The generator's state: 1 when the program starts, never seeded again.
    std::uint32_t m_randomState = 1;

    // Writes one field of the settings file, unless the file could not be read at start
    // (then the run keeps its values in memory and leaves the file alone).
    void WriteSettingsField(std::size_t offset, std::string_view bytes);
    // Fills m_logFont with the default description, overlaid with a stored font.
    void DescribeFont(int height, int weight, std::uint8_t italic, const std::string &faceName);

    // 1 when the last LoadListFile stopped before the end of its file (a line too long, too many
    // lines): the list then lacks lines of the file, and saving it would lose them.
    int m_loadIncomplete = 0;
    // False when the settings file could not be read at start.
    bool m_settingsUsable = true;

private:
    CStatic &AddStatic(int id, const char8_t *text, int x, int y, int w, int h);
    void CreateControls();

    DialogBaseUnits m_units;
    std::string m_startDirectory;
};

// Message box of the program (caption "Pocopoco", exclamation icon, OK unless told otherwise).
int AfxMessageBox(CPocopocoView &view, const std::string &text, MbButtons buttons = MbButtons::ok);
