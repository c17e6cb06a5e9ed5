/*
 * Shows the program's message boxes on the Desktop it is handed and turns a FileError into the
 * sentence the user reads. DispatchCommand catches the error and calls ReportFileError, which has
 * FileErrorText build the text and puts it in a stop-icon box.
 */
#include "platform/Desktop.h"

#include <cerrno>

#include "platform/Dialog.h"
#include "platform/File.h"
#include "platform/Text.h"

Answer ShowMessage(Desktop &desktop, const std::string &text, MessageButtons buttons) {
    return desktop.MessageBox(text, "Pocopoco", buttons, MessageIcon::exclamation);
}

// Each pattern must keep exactly one %s, because the Format call at the end supplies one argument,
// the path. The first pattern stays in use for a cause that has no case below.
std::string FileErrorText(const FileError &e) {
    const char8_t *pattern = u8"%s へのアクセス中に予期しないエラーが発生しました。";
    switch (e.GetCause()) {
    case FileError::fileNotFound: pattern = u8"%s が見つかりませんでした。"; break;
    case FileError::badPath: pattern = u8"%s のパスの全部または一部が無効です。"; break;
    case FileError::tooManyOpenFiles:
        pattern = u8"開いているファイルが多すぎるため %s を開けませんでした。";
        break;
    case FileError::accessDenied:
        // What stood in the way, where the system said it.
        if (e.OsError() == EACCES || e.OsError() == EPERM)
            pattern = u8"%s にアクセスする権限がありませんでした。";
        else if (e.OsError() == EROFS)
            pattern = u8"%s は読み取り専用の場所にあるので書き込めませんでした。";
        else
            pattern = u8"%s にアクセスできませんでした。";
        break;
    case FileError::diskFull:
        // An exhausted quota and a full disk share one cause, so only the kept errno value tells
        // them apart.
        pattern = e.OsError() == EDQUOT ? u8"%s の書き込み中にディスクの使用量が上限に達しました。"
                                        : u8"%s の書き込み中にディスクがいっぱいになりました。";
        break;
    case FileError::notRegularFile: pattern = u8"%s は通常のファイルではないので使えませんでした。"; break;
    case FileError::isDirectory: pattern = u8"%s はフォルダなのでファイルとして使えませんでした。"; break;
    case FileError::hardIO: pattern = u8"%s へのアクセス中にハードウェア I/O エラーが発生しました。"; break;
    case FileError::badSeek: pattern = u8"%s のシーク中にエラーが発生しました。"; break;
    case FileError::invalidFile: pattern = u8"%s は大きすぎるか壊れているので使えませんでした。"; break;
    case FileError::endOfFile: pattern = u8"%s の終わりを越えてアクセスしようとしました。"; break;
    default: break;
    }
    // The pattern is UTF-8 and the path is in file-system bytes, so each is converted before they
    // are joined.
    return Format(Sjis(pattern).c_str(), PathForDisplay(e.Path()).c_str());
}

Answer Dialog::Run() { return m_desktop.RunDialog(*this); }

void ReportFileError(Desktop &desktop, const FileError &e) {
    desktop.MessageBox(FileErrorText(e), "Pocopoco", MessageButtons::ok, MessageIcon::stop);
}
