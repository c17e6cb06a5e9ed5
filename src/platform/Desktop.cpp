#include "platform/Desktop.h"

#include "platform/Dialog.h"
#include "platform/File.h"
#include "platform/Text.h"

int AfxMessageBox(Desktop &desktop, const std::string &text, MbButtons buttons) {
    return desktop.MessageBox(text, "Pocopoco", buttons, MbIcon::exclamation);
}

std::string FileErrorText(const CFileException &e) {
    const char8_t *pattern = u8"%s へのアクセス中に予期しないエラーが発生しました。";
    switch (e.m_cause) {
    case CFileException::fileNotFound: pattern = u8"%s が見つかりませんでした。"; break;
    case CFileException::badPath: pattern = u8"%s のパスの全部または一部が無効です。"; break;
    case CFileException::tooManyOpenFiles:
        pattern = u8"開いているファイルが多すぎるため %s を開けませんでした。";
        break;
    case CFileException::accessDenied: pattern = u8"%s にアクセスできませんでした。"; break;
    case CFileException::diskFull: pattern = u8"%s の書き込み中にディスクがいっぱいになりました。"; break;
    case CFileException::hardIO:
        pattern = u8"%s へのアクセス中にハードウェア I/O エラーが発生しました。";
        break;
    case CFileException::sharingViolation: pattern = u8"%s へのアクセス中に共有違反が発生しました。"; break;
    case CFileException::badSeek: pattern = u8"%s のシーク中にエラーが発生しました。"; break;
    case CFileException::invalidFile: pattern = u8"%s は大きすぎるか壊れているので使えませんでした。"; break;
    case CFileException::endOfFile: pattern = u8"%s の終わりを越えてアクセスしようとしました。"; break;
    default: break;
    }
    return Format(Sjis(pattern).c_str(), PathForDisplay(e.m_fileName).c_str());
}

int CDialog::DoModal() { return m_desktop.DoModal(*this); }

void ReportFileError(Desktop &desktop, const CFileException &e) {
    desktop.MessageBox(FileErrorText(e), "Pocopoco", MbButtons::ok, MbIcon::stop);
}
