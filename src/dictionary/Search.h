#pragma once

#include <optional>
#include <string>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Dialog.h"

// The search dialog: the text to find and the letter-case check box.
class SearchPrompt : public Dialog {
public:
    enum class Part { text, matchCase };

    // Opens on `text`, the text of the previous search, in the encoding of the lines searched
    // (the text field's encoding: any character for UTF-8, Shift-JIS ones only otherwise).
    SearchPrompt(Desktop &desktop, std::string text, TextEncoding encoding = TextEncoding::shiftJis);

    bool OnOpen() override;
    bool OnAccept() override;

    // The text confirmed with OK, in the text field's encoding.
    const std::string &Text() const { return m_text; }
    // The check box as it stood at the last Enter: it counts even when the text was then refused
    // and the dialog cancelled. nullopt when Enter was never pressed.
    std::optional<bool> MatchCaseAtEnter() const { return m_matchCaseAtEnter; }

    TextField &TextInput() { return m_edit; }
    Button &MatchCaseBox() { return m_matchCase; }

private:
    std::string m_text;
    std::optional<bool> m_matchCaseAtEnter;
    TextField &m_edit;
    Button &m_matchCase;
};

// The search over the list's lines: the text and letter-case choice of the last search, so
// F3 and Shift+F3 can go on with it.
class Search {
public:
    struct Found {
        bool searched;           // false: the dialog was cancelled
        std::optional<int> line; // the line found
    };
    // The search dialog, then the first matching line from the selected one on (the first line
    // without one), wrapping, on character boundaries of the lines' encoding. A box says when
    // none matches.
    Found RunSearch(const LineStore &lines, TextEncoding encoding, std::optional<int> selected,
                    Desktop &desktop);
    // The next matching line after (direction 1) or before (-1) the selected one, wrapping, so
    // that the selected line comes last; a box says when none matches.
    std::optional<int> SearchOnward(const LineStore &lines, TextEncoding encoding,
                                    std::optional<int> selected, Desktop &desktop, int direction);
    bool LineMatches(std::string_view line) const;

    const std::string &Text() const { return m_searchText; }
    bool MatchCase() const { return m_matchCase; }

private:
    void FollowEncoding(TextEncoding encoding);
    // The first matching line of the n lines start + direction * k, k from `first` on, wrapping.
    std::optional<int> FindFrom(const LineStore &lines, int start, int first, int direction) const;
    void ReportNotFound(Desktop &desktop) const;

    std::string m_searchText; // at most 100 bytes, in m_encoding
    std::string m_searchUpper;
    TextEncoding m_encoding = TextEncoding::shiftJis; // of the lines last searched
    bool m_matchCase = false;
};
