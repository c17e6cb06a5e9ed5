#include "dictionary/Dictionary.h"

#include <string>
#include <utility>

#include "platform/Backup.h"
#include "platform/File.h"
#include "platform/Text.h"

namespace {
bool Contains(const std::string &text, std::string_view part) { return text.find(part) != std::string::npos; }

// The fourth character from the end is "." and the last three spell "txt" in any case.
bool HasTxtExtension(const std::string &path) {
    if (path.size() < 4)
        return false;
    const std::size_t n = path.size();
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c); };
    return path[n - 4] == '.' && lower(path[n - 3]) == 't' && lower(path[n - 2]) == 'x' &&
           lower(path[n - 1]) == 't';
}
} // namespace

bool Dictionary::IsMovedAway() const {
    return m_loadedIdentity && m_loadedPath == m_dictPath && !IdentityOf(m_dictPath);
}

void Dictionary::OfferDictionarySave() {
    if (!IsModified() || !IsShown())
        return;
    if (Exists())
        Save(Offer::changed);
    else if (IsMovedAway())
        // Gone since it was loaded: the edits are offered for its name instead of being dropped.
        Save(Offer::movedAway);
}

void Dictionary::SaveDictionary() { Save(Offer::changed); }

// The file keeps its encoding, and its byte-order mark when it had one.
std::string Dictionary::SavedContent() const {
    std::string content(m_byteOrderMark ? kUtf8Bom : std::string_view());
    for (const std::string_view line : m_lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

// The list is first written beside the dictionary and flushed; only then is the old file kept
// as the backup and the new one renamed into place, so a failure at any step leaves the old
// content on disk under the dictionary's name or the backup's. A backup that cannot be made
// does not stop the save, and where the folder takes no new file the dictionary is rewritten
// in place.
void Dictionary::Save(Offer offer) {
    if (!IsShown())
        return;
    // The changes stay marked until the learner has answered: an end that comes while a question
    // is open (a signal, the session's end) still keeps them in the recovery copy. Whatever the
    // answer, the lines as they are then count as the file's.
    if (Contains(m_dictPath, "Sample.txt") || Contains(m_dictPath, "Readme.txt")) {
        m_history.MarkSaved();
        return;
    }
    if (m_loadIncomplete) {
        m_history.MarkSaved();
        // The list lacks the lines after the point where loading stopped; writing it would
        // lose them.
        ShowMessage(m_desktop, Sjis(u8"辞書ファイルは途中までしか読みこまれていないので\n\n"
                                    u8"保存すると残りの行が失われます\n\n"
                                    u8"このため変更は保存しません"));
        return;
    }
    if (offer == Offer::movedAway) {
        if (ShowMessage(m_desktop,
                        Format(Sjis(u8"辞書ファイル %s は読みこんだ後に移動または削除されています\n\n"
                                    u8"変更した内容をこの名前で保存しますか")
                                   .c_str(),
                               PathForDisplay(m_dictPath).c_str()),
                        MessageButtons::yesNo) != Answer::yes) {
            m_history.MarkSaved();
            return;
        }
    } else {
        if (ShowMessage(m_desktop, Sjis(u8"辞書ファイルが変更されています\n\n保存しますか\n\n"),
                        MessageButtons::yesNo) != Answer::yes) {
            m_history.MarkSaved();
            return;
        }
        // Another program's change to the file since it was loaded is overwritten only on the
        // learner's word. A file that is gone is said by the backup step; anything but a file
        // under the name is refused by the save itself.
        const std::optional<FileIdentity> now = IdentityOf(m_dictPath);
        if (m_loadedIdentity && m_loadedPath == m_dictPath && now && now->regularFile &&
            *now != *m_loadedIdentity &&
            ShowMessage(m_desktop,
                        Format(Sjis(u8"辞書ファイル %s は読みこんだ後にほかのプログラムで変更されています\n\n"
                                    u8"上書きするとその変更は失われます\n\n上書きして保存しますか")
                                   .c_str(),
                               PathForDisplay(m_dictPath).c_str()),
                        MessageButtons::yesNo) != Answer::yes) {
            m_history.MarkSaved();
            return;
        }
    }
    // A save that fails puts back what differed, so that the next offer asks again.
    EditHistory::SavedLines differed = m_history.MarkSaved();

    const std::string content = SavedContent();
    try {
        StagedFile staged(m_dictPath, content);
        if (HasTxtExtension(m_dictPath)) {
            const std::string backupPath = m_dictPath.substr(0, m_dictPath.size() - 3) + "tx0";
            switch (MakeBackup(m_dictPath, backupPath)) {
            case BackupResult::made:
                ShowMessage(m_desktop, Format(Sjis(u8"従来の辞書は %s の名前で保存されます").c_str(),
                                              PathForDisplay(backupPath).c_str()));
                break;
            case BackupResult::originalMissing:
                // Nothing old to keep; the earlier backup is left as it is.
                ShowMessage(m_desktop,
                            Sjis(u8"辞書ファイルが見つからないので\n\nバックアップを作らずに保存します"));
                break;
            case BackupResult::failed:
                // The learner's changes are saved all the same, only without a backup.
                ShowMessage(m_desktop, "rename error");
                break;
            }
        } else {
            ShowMessage(m_desktop, Sjis(u8"辞書の拡張子は .txt にしておいてください"));
        }
        staged.Commit();
        m_loadedPath = m_dictPath;
        m_loadedIdentity = IdentityOf(m_dictPath);
    } catch (const FileError &) {
        // Nothing was saved: the list still holds the changes, and the next command that replaces
        // it, or the window's close, offers the save again.
        m_history.RestoreSaved(std::move(differed));
        throw;
    }
}
