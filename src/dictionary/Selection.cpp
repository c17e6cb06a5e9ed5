#include "view/PocopocoView.h"

#include <string>

#include "dictionary/PathKind.h"
#include "platform/Backup.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"

namespace {
constexpr std::size_t kMaxChosenPathBytes = 90;

bool Contains(const std::string &text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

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

void CPocopocoView::OnChooseDictionary() {
    if (m_dictPath.empty()) {
        AfxMessageBox(*this, Sjis(u8"まだ一度も辞書が登録されていません\n\n"
                                  u8"まだ自作の辞書を作成していなかったら\n\n"
                                  u8"Sample.txt を選択してください\n\n"));
    }
    OfferDictionarySave();

    FileDialogRequest request;
    request.defaultExtension = "txt";
    request.filter = Sjis(u8"テキストファイル(*.txt) | *.txt");
    const std::optional<std::string> chosen = m_desktop.OpenFileDialog(request);
    if (!chosen)
        return;
    const std::string path = *chosen;
    if (path.size() > kMaxChosenPathBytes) {
        AfxMessageBox(*this, Sjis(u8"ファイル名はパスも含め 90字以内にしてください"));
        return;
    }

    m_dictPath = path;
    WriteSettingsField(settings::dictionaryPath, settings::PathFieldBytes(path));
    m_drillBox.SetWindowText("");
    m_form.SetDlgItemText(IDC_DICT_FIELD, " " + path);
    // Until the load succeeds the list holds no dictionary: a failed load leaves it empty, and an
    // empty list must never be saved over a dictionary.
    m_listContent = 0;
    LoadListFile(path);
    m_editing = 0;
    if (Contains(path, "Readme.txt")) {
        m_listContent = 0;
        return;
    }
    m_listContent = 1;
    BuildPracticeSet();
    m_form.SetDlgItemText(IDC_STATUS_LABEL, Sjis(u8"辞書ファイルを下のリストに表示しています"));
    m_practiceStale = 1;
}

void CPocopocoView::OnShowCurrentDictionary() {
    if (GetPathKind(m_dictPath.c_str()) != 1)
        return;
    OfferDictionarySave();
    m_listContent = 0;
    LoadListFile(m_dictPath);
    m_listContent = 1;
    BuildPracticeSet();
    m_form.SetDlgItemText(IDC_STATUS_LABEL, Sjis(u8"辞書ファイルを下のリストに表示しています"));
    m_form.SetDlgItemText(IDC_DICT_FIELD, " " + m_dictPath);
    SelectItemLine(m_practicePos);
    m_editing = 0;
}

void CPocopocoView::OnClearList() {
    OfferDictionarySave();
    m_listContent = 0;
    m_editing = 0;
    m_dictList.ResetContent();
    m_form.SetDlgItemText(IDC_LINE_LABEL, "");
    m_form.SetDlgItemText(IDC_STATUS_LABEL, "");
}

void CPocopocoView::OnShowManual() {
    OfferDictionarySave();
    m_listContent = 0;
    LoadListFile("Readme.txt");
    m_listContent = 0;
    m_editing = 0;
    m_form.SetDlgItemText(IDC_LINE_LABEL, "");
    m_form.SetDlgItemText(IDC_STATUS_LABEL, Sjis(u8"マニュアルReadme.txt を表示しています"));
}

void CPocopocoView::OfferDictionarySave() {
    if (GetPathKind(m_dictPath.c_str()) == 1 && m_dictModified == 1 && m_listContent == 1)
        SaveDictionary();
}

// The list is first written beside the dictionary and flushed; only then is the old file kept
// as the backup and the new one renamed into place, so a failure at any step leaves the old
// content on disk under the dictionary's name or the backup's.
void CPocopocoView::SaveDictionary() {
    if (m_listContent != 1)
        return;
    m_dictModified = 0;
    if (Contains(m_dictPath, "Sample.txt") || Contains(m_dictPath, "Readme.txt"))
        return;
    if (m_loadIncomplete == 1) {
        // The list lacks the lines after the point where loading stopped; writing it would
        // lose them.
        AfxMessageBox(*this, Sjis(u8"辞書ファイルは途中までしか読みこまれていないので\n\n"
                                  u8"保存すると残りの行が失われます\n\n"
                                  u8"このため変更は保存しません"));
        return;
    }
    if (AfxMessageBox(*this, Sjis(u8"辞書ファイルが変更されています\n\n保存しますか\n\n"),
                      MbButtons::yesNo) != IDYES)
        return;

    std::string content;
    for (const std::string &line : m_dictList.Items()) {
        content += line;
        content += "\r\n";
    }
    try {
        StagedFile staged(m_dictPath, content);
        if (HasTxtExtension(m_dictPath)) {
            const std::string backupPath = m_dictPath.substr(0, m_dictPath.size() - 3) + "tx0";
            int error = 0;
            switch (MakeBackup(m_dictPath, backupPath, error)) {
            case BackupResult::made:
                AfxMessageBox(*this, Format(Sjis(u8"従来の辞書は %s の名前で保存されます").c_str(),
                                            backupPath.c_str()));
                break;
            case BackupResult::originalMissing:
                // Nothing old to keep; the earlier backup is left as it is.
                AfxMessageBox(*this,
                              Sjis(u8"辞書ファイルが見つからないので\n\nバックアップを作らずに保存します"));
                break;
            case BackupResult::failed:
                // Without a backup the old content would be gone: the dictionary stays as it is.
                throw CFileException(CFileException::CauseFromErrno(error), backupPath, error);
            }
        } else {
            AfxMessageBox(*this, Sjis(u8"辞書の拡張子は .txt にしておいてください"));
        }
        staged.Commit();
    } catch (const CFileException &) {
        // Nothing was saved: the list still holds the changes, and the next command that replaces
        // it, or the window's close, offers the save again.
        m_dictModified = 1;
        throw;
    }
}
