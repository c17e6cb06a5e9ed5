#pragma once

#include <string>

#include "platform/Text.h"

// Texts the view shows from more than one handler (Shift-JIS).
namespace texts {
inline const std::string &DictionaryShown() { return Sjis(u8"辞書ファイルを下のリストに表示しています"); }
inline const std::string &NoDictionaryYet() {
    return Sjis(u8"まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください");
}
// A chosen path longer than the settings file keeps (its stored form, in bytes).
inline const std::string &PathTooLong() {
    return Sjis(u8"ファイル名はパスも含め 255バイト以内にしてください");
}
} // namespace texts
