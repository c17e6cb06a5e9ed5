#pragma once

#include <string>

#include "platform/Text.h"

// Texts the view shows from more than one handler (Shift-JIS).
namespace texts {
inline const std::string &DictionaryShown() { return Sjis(u8"辞書ファイルを下のリストに表示しています"); }
inline const std::string &NoDictionaryYet() {
    return Sjis(u8"まず最初にメニューの\n\n「ファイル」－「辞書ファイルの選択」\n\nで辞書を選択してください");
}
} // namespace texts
