#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/File.h"

// Limits of a dictionary line and of the list.
constexpr int kMaxLineBytes = 199;
constexpr int kMaxListLines = 30001;

// What the list shows. Only a dictionary may be edited, marked, built from or saved.
enum class ListContent { nothing, dictionary, practiceFile, countReport, manual };

// Which lines a mark command touches.
enum class LineKind : int {
    wordsAndExamples = 0,
    words = 1,
    examples = 2,
};

// Lines of a range command, 0-based.
struct LineRange {
    int first;
    int last;
    LineKind kind;
};

// The learner's dictionary: its file, the lines the list holds, whether they were changed or
// only partly loaded, and what the list shows. The lines live in the list itself, as the
// learner sees and edits them.
class Dictionary {
public:
    Dictionary(CListBox &list, Desktop &desktop) : m_list(list), m_desktop(desktop) {}
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    const std::string &Path() const { return m_dictPath; }
    // True when the dictionary's path names a file (the test made before every use of it).
    bool Exists() const;
    bool IsModified() const { return m_dictModified; }
    // True when the last load stopped before the end of its file (a line too long, too many
    // lines): the list then lacks lines of the file, and saving it would lose them.
    bool IsLoadIncomplete() const { return m_loadIncomplete; }
    ListContent Content() const { return m_listContent; }
    bool IsShown() const { return m_listContent == ListContent::dictionary; }
    const std::vector<std::string> &Lines() const { return m_list.Items(); }

    void SetPath(std::string path) { m_dictPath = std::move(path); }
    // Records what the list shows now; the caller has filled it.
    void SetContent(ListContent content) { m_listContent = content; }
    void ClearModified() { m_dictModified = false; }

    // Fills the list with the lines of a text file. A line ends at its CR (with the LF after
    // it, if any); a lone LF ends it only where no CR lies within the line's 199 bytes and
    // its end. A last line without an end is loaded too. At most 199 bytes a line and 30,001
    // lines: loading stops there with a message.
    void LoadListFile(const std::string &path);

    // Saves a changed dictionary the list shows, after asking (the save offer of every command
    // that replaces the list, and of the close). When its file was moved or deleted since it
    // was loaded, says so and saves under its name when the learner agrees.
    void OfferDictionarySave();
    // Asks, keeps the old file as the ".tx0" backup and writes the list in its place atomically.
    // A backup that cannot be made is said ("rename error") and the list is written all the
    // same; where the folder takes no new file, over the dictionary in place. A file that another
    // program changed since it was loaded is overwritten only when the learner agrees.
    void SaveDictionary();

    // The mark commands over lines first to last (0-based; the body after "~~~" at most).
    // These return false when they were refused (with a message) or cancelled, and changed
    // nothing.
    bool MarkLines(int firstLine, int lastLine, LineKind kind, bool putMark);
    // Asks for the first line, the last line (1-based) and the line kind of a range command;
    // nullopt when the learner cancels one of the questions.
    std::optional<LineRange> AskLineRange();
    // F5 and F6 on the selected line.
    bool ToggleAsterisk();
    bool ToggleStartMark();

    // The selected line for an F2 edit; nullopt (after a message) when the list shows no
    // dictionary or no line is selected.
    std::optional<int> LineToEdit();
    // Puts the edited text in place of the selected line; false (after a message) without one.
    // Characters before and after the edited stretch keep the line's own bytes, even where the
    // text brings another code of the same character.
    bool CommitLineEdit(const std::string &text);

private:
    // Which question a save begins with: the usual one, or the one for a file that is gone.
    enum class Offer { changed, movedAway };
    void Save(Offer offer);
    // True when the file the list was loaded from is no longer under its name.
    bool IsMovedAway() const;

    CListBox &m_list;
    Desktop &m_desktop;
    std::string m_dictPath;
    bool m_dictModified = false;
    bool m_loadIncomplete = false;
    ListContent m_listContent = ListContent::nothing;
    // The file the list was last loaded from, as it was then.
    std::string m_loadedPath;
    std::optional<FileIdentity> m_loadedIdentity;
};
