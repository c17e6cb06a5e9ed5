#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/EditHistory.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/File.h"
#include "platform/Text.h"

class File;

// Limits of a dictionary line and of the list. A line holds at most 199 columns (a wide
// character counts 2), which for Shift-JIS is 199 bytes.
constexpr int kMaxLineBytes = 199;
constexpr int kMaxListLines = 30001;
// Bytes of a file the encoding is told from: the most the loader can take in either encoding
// (the byte-order mark, then 30,001 UTF-8 lines of 199 narrow characters of 4 bytes each with
// their CR LF). What lies beyond is never loaded, so it does not decide.
constexpr std::uint64_t kEncodingReach = 3 + std::uint64_t{kMaxListLines} * (4 * kMaxLineBytes + 2);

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

// The learner's dictionary: its file, its lines as loaded and edited, whether they were changed or
// only partly loaded, and what the list shows. The list shows the lines and tells which one is
// selected; the dictionary tells it of every change.
class Dictionary {
public:
    explicit Dictionary(Desktop &desktop) : m_desktop(desktop) {}
    // A dictionary whose lines `list` shows (ShowIn).
    Dictionary(Desktop &desktop, LineList &list) : m_list(&list), m_desktop(desktop) {}
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    const std::string &Path() const { return m_dictPath; }
    // True when the dictionary's path names a file (the test made before every use of it).
    bool Exists() const;
    // True while the lines differ from the file as it was loaded or last saved (a change undone,
    // or a mark taken off again, leaves nothing to save).
    bool IsModified() const { return m_history.DiffersFromSaved(); }
    // True when the last load stopped before the end of its file (a line too long, too many
    // lines): the list then lacks lines of the file, and saving it would lose them.
    bool IsLoadIncomplete() const { return m_loadIncomplete; }
    ListContent Content() const { return m_listContent; }
    bool IsShown() const { return m_listContent == ListContent::dictionary; }
    const LineStore &Lines() const { return m_lines; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // The list that shows the lines once they are loaded: told of every change while it shows
    // them, and its selection is the line F2, F5 and F6 act on.
    void ShowIn(LineList &list) { m_list = &list; }
    // The encoding of the last file loaded, told from its bytes; its lines keep those bytes.
    TextEncoding Encoding() const { return m_encoding; }
    // True when that file started with the UTF-8 byte-order mark (written back on saving).
    bool HasByteOrderMark() const { return m_byteOrderMark; }
    // The dictionary's text as UTF-8, whatever the file's encoding.
    std::string ToUtf8(std::string_view text) const { return ::ToUtf8(text, m_encoding); }

    void SetPath(std::string path) { m_dictPath = std::move(path); }
    // Records what the list shows now; the caller has filled it.
    void SetContent(ListContent content) { m_listContent = content; }
    // The lines as they are count as the file's, as after a save.
    void ClearModified() { m_history.MarkSaved(); }

    // Loads the lines of a text file, and the list shows them. A line ends at its CR (with the LF after
    // it, if any); a lone LF ends it only where no CR lies within the line's 199 columns and
    // its end. A last line without an end is loaded too. At most 199 columns a line and 30,001
    // lines: loading stops there with a message. The file is read as UTF-8 when it starts with
    // the byte-order mark, or when all its bytes are valid UTF-8 and one is above 0x7F; as
    // Shift-JIS otherwise; only the first kEncodingReach bytes are looked at. The mark is not a
    // part of the first line. A save of this file that was killed while it rewrote the file in
    // place is first undone (or completed) from its journal, and the learner told which.
    void LoadListFile(const std::string &path);
    // Takes lines made without a file as the dictionary's, as a load of a file holding them would
    // (nothing changed, nothing to undo), and the list shows them.
    void TakeLines(const std::vector<std::string> &lines, TextEncoding encoding);

    // Saves a changed dictionary the list shows, after asking (the save offer of every command
    // that replaces the list, and of the close). When its file was moved or deleted since it
    // was loaded, says so and saves under its name when the learner agrees.
    void OfferDictionarySave();
    // Asks, keeps the old file as the ".tx0" backup and writes the list in its place atomically.
    // A backup that cannot be made is said ("rename error") and the list is written all the
    // same; where the folder takes no new file, over the dictionary in place. A file that another
    // program changed since it was loaded is overwritten only when the learner agrees.
    void SaveDictionary();

    // The recovery copy: changes of the list that nobody could be asked to save (the desktop's
    // session ended, the program was told to end), kept until the next start offers them. It
    // holds the dictionary's path and the bytes a save would write, in the file's encoding.
    // Writes it (safe replace) when the list holds changes a save would write; false when there
    // was nothing to keep.
    bool WriteRecoveryCopy(const std::string &recoveryPath) const;
    struct Recovery {
        std::string dictionaryPath;
        std::uint64_t linesOffset = 0; // where the dictionary's bytes start in the copy
    };
    // What a recovery copy holds; nullopt when the file is no recovery copy.
    static std::optional<Recovery> ReadRecoveryCopy(const std::string &recoveryPath);
    // Takes the recovered lines as the dictionary's, changed and not yet saved; a
    // save then asks and writes them as any other change.
    void RestoreFrom(const std::string &recoveryPath, const Recovery &recovery);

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
    // Puts the edited text in place of the selected line; false (after a message) without one,
    // or when the text brings in a line break, a control character other than TAB, U+2028,
    // U+2029 or U+FEFF (the message names it, and nothing changes). Every character the learner
    // left as it was keeps the line's own bytes, wherever the edits are, even where the text
    // brings another code of the same character.
    bool CommitLineEdit(const std::string &text);

    // Ctrl+Z and Ctrl+Y: takes back the last change to the dictionary's lines (a mark, an F2
    // commit), or makes again the last one taken back, and selects its first line. False when
    // there is none, or the list shows anything else (the history ends at the next load). The
    // file is not touched; the modified flag follows the lines.
    bool Undo();
    bool Redo();
    const EditHistory &History() const { return m_history; }

private:
    void RecoverInterruptedSave(const std::string &path);
    // The file's bytes from `start` on as the list's lines (LoadListFile from 0).
    void LoadLines(const std::string &path, std::uint64_t start);
    void DetectFileEncoding(File &file, std::uint64_t start);
    // The bytes a save writes: the byte-order mark if the file had one, each line with CR LF.
    std::string SavedContent() const;
    // Which question a save begins with: the usual one, or the one for a file that is gone.
    enum class Offer { changed, movedAway };
    void Save(Offer offer);
    // True when the file the list was loaded from is no longer under its name.
    bool IsMovedAway() const;
    // Replaces line `index` and notes the change in `change`; the list is told by the caller.
    void ReplaceLine(int index, std::string_view text, LinesChange &change);
    std::string_view Line(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    // The list's selection, and telling the list (when there is one).
    std::optional<int> SelectedLine() const { return m_list ? m_list->Selected() : std::nullopt; }
    void SelectLine(int index);
    void ShowLines();
    void Announce(const LinesUpdate &update);
    void AnnounceLine(int index);
    // Puts each line of a change back to its text before (undo) or after (redo).
    void PutLines(const LinesChange &change, bool after);

    LineStore m_lines;
    LineList *m_list = nullptr;
    Desktop &m_desktop;
    std::string m_dictPath;
    // The changes since the load, and which lines differ from the file.
    EditHistory m_history;
    bool m_loadIncomplete = false;
    TextEncoding m_encoding = TextEncoding::shiftJis;
    bool m_byteOrderMark = false;
    ListContent m_listContent = ListContent::nothing;
    // The file the list was last loaded from, as it was then.
    std::string m_loadedPath;
    std::optional<FileIdentity> m_loadedIdentity;
};
