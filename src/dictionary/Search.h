#pragma once

#include <optional>
#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Dialog.h"

// The search dialog (template 131): the text to find and the letter-case check box.
class CSearchDlg : public CDialog {
public:
    enum ControlId { IDC_TEXT = 1004, IDC_MATCH_CASE = 1033 };

    // Opens on `text`, the text of the previous search.
    CSearchDlg(Desktop &desktop, std::string text);

    bool OnInitDialog() override;
    bool OnOK() override;

    // The text confirmed with OK (Shift-JIS).
    const std::string &Text() const { return m_text; }
    // The check box as it stood at the last Enter: it counts even when the text was then refused
    // and the dialog cancelled. nullopt when Enter was never pressed.
    std::optional<bool> MatchCaseAtEnter() const { return m_matchCaseAtEnter; }

    CEdit &TextField() { return m_edit; }
    CButton &MatchCaseBox() { return m_matchCase; }

private:
    std::string m_text;
    std::optional<bool> m_matchCaseAtEnter;
    CEdit &m_edit;
    CButton &m_matchCase;
};

// The search over the list's lines: the text and letter-case choice of the last search, so
// F3 and Shift+F3 can go on with it.
class Search {
public:
    // The search dialog, then the first matching line from the selection on, wrapping. False
    // when the dialog was cancelled.
    bool RunSearch(CListBox &list, Desktop &desktop);
    // The next matching line after (direction 1) or before (-1) the selection, wrapping, so that
    // the selected line comes last.
    void SearchOnward(CListBox &list, Desktop &desktop, int direction) const;
    bool LineMatches(const std::string &line) const;

    const std::string &Text() const { return m_searchText; }
    bool MatchCase() const { return m_matchCase; }

private:
    void ReportNotFound(Desktop &desktop) const;

    std::string m_searchText; // at most 100 bytes
    std::string m_searchUpper;
    bool m_matchCase = false;
};
