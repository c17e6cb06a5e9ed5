/*
 * Holds the menu and the keyboard bindings as constant tables and looks up the command for a key
 * press. MainWindow walks the menu rows once, in order, to build its actions, and asks for a
 * command on key presses aimed at the window. Both paths end in the same Command values, so a menu
 * row and a key can lead to one action. The tables are joined only by those values: the key named
 * in a menu text is display, and the binding itself stands in the key tables.
 */
#include "app/MenuTable.h"

#include <array>

#include "view/Commands.h"

namespace {
// The menu builder compares these titles by address, not by text. Rows of one popup must share the
// same constant; a literal typed into a row could open a second popup with the same title.
constexpr const char8_t *kFile = u8"ﾌｧｲﾙ(&F)";
constexpr const char8_t *kDisplay = u8"表示(&D)";
constexpr const char8_t *kAsterisk = u8"* アスタリスク(&A)";
constexpr const char8_t *kReview = u8"復習(&R)";
constexpr const char8_t *kHelp = u8"ﾍﾙﾌﾟ(&H)";

// Row order is display order, and the rows of one popup must stay together, since a change of
// title starts a new popup. A row without a command is a separator and needs a popup title,
// because it is added to the popup opened last. A row without a title goes straight onto the menu
// bar.
constexpr std::array kMenu{
    MenuEntry{kFile, Command::chooseDictionary, u8"辞書ファイルの選択く(&O)...\tCtrl+O"},
    MenuEntry{kFile, std::nullopt, nullptr},
    MenuEntry{kFile, Command::showCurrentDictionary, u8"現在の辞書ファイルを表示  Ctrl+D"},
    MenuEntry{kFile, Command::showPracticeFile, u8"練習ファイルの表示"},
    MenuEntry{kFile, std::nullopt, nullptr},
    MenuEntry{kFile, Command::clearList, u8"リストのクリア"},
    MenuEntry{kFile, Command::showManual, u8"マニュアルの表示"},
    MenuEntry{kFile, std::nullopt, nullptr},
    MenuEntry{kFile, Command::quit, u8"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    MenuEntry{kDisplay, Command::boxTextColor, u8"ボックスの文字色"},
    MenuEntry{kDisplay, Command::boxBackColor, u8"ボックスの背景色"},
    MenuEntry{kDisplay, Command::boxFont, u8"ボックスのフォント"},
    MenuEntry{kDisplay, std::nullopt, nullptr},
    MenuEntry{kDisplay, Command::listTextColor, u8"リストの文字色"},
    MenuEntry{kDisplay, Command::listBackColor, u8"リストの背景色"},
    MenuEntry{kDisplay, Command::listFont, u8"リストのフォント"},
    MenuEntry{kDisplay, std::nullopt, nullptr},
    MenuEntry{kDisplay, Command::resetColors, u8"文字・背景色の初期化"},
    MenuEntry{kDisplay, std::nullopt, nullptr},
    MenuEntry{kDisplay, Command::speakForeignPart, u8"外国語を読み上げる\tF7"},
    MenuEntry{kDisplay, Command::speakAutomatically, u8"外国語を自動で読み上げる", true},
    MenuEntry{kDisplay, Command::speechSettings, u8"読み上げの言語と速さ..."},
    MenuEntry{kAsterisk, Command::undo, u8"元に戻す\tCtrl+Z"},
    MenuEntry{kAsterisk, Command::redo, u8"やり直し\tCtrl+Y"},
    MenuEntry{kAsterisk, std::nullopt, nullptr},
    MenuEntry{kAsterisk, Command::markWords, u8"外国語単語に * をつける"},
    MenuEntry{kAsterisk, Command::unmarkWords, u8"外国語単語の * をはずす"},
    MenuEntry{kAsterisk, Command::markExamples, u8"外国語例文に * をつける"},
    MenuEntry{kAsterisk, Command::unmarkExamples, u8"外国語例文の * をはずす"},
    MenuEntry{kAsterisk, std::nullopt, nullptr},
    MenuEntry{kAsterisk, Command::markRange, u8"行を指定して * をつける..."},
    MenuEntry{kAsterisk, Command::unmarkRange, u8"行を指定して * をはずす..."},
    MenuEntry{kAsterisk, std::nullopt, nullptr},
    MenuEntry{kAsterisk, Command::markAll, u8"すべてに * をつける"},
    MenuEntry{kAsterisk, Command::unmarkAll, u8"すべての * をはずす"},
    MenuEntry{nullptr, Command::findMenu, u8"検索(&S)"},
    MenuEntry{nullptr, Command::showEnterCount, u8"Enter 回数の表示(&E)"},
    MenuEntry{nullptr, Command::showPracticeCalendar, u8"練習カレンダー(&C)"},
    MenuEntry{kReview, Command::todaysReview, u8"今日の復習\tCtrl+R"},
    MenuEntry{kReview, Command::practiceMisses, u8"まちがえた問題を練習\tCtrl+M"},
    MenuEntry{kReview, Command::newPerDay, u8"1日に新しく覚える数..."},
    MenuEntry{kReview, std::nullopt, nullptr},
    MenuEntry{kReview, Command::gradeRight, u8"○ 覚えていた（次へ）\tEnter"},
    MenuEntry{kReview, Command::gradeWrong, u8"× まちがえた（次へ）\tBackspace, 1"},
    MenuEntry{kReview, std::nullopt, nullptr},
    MenuEntry{kReview, Command::hideAnswers, u8"答えを隠す（赤シート）", true},
    MenuEntry{kReview, Command::selfGrading, u8"自己採点する", true},
    MenuEntry{kHelp, Command::showManual, u8"マニュアルの表示"},
    MenuEntry{kHelp, std::nullopt, nullptr},
    MenuEntry{kHelp, Command::about, u8"Pocopoco のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Modifiers must match exactly, so F3 and Shift+F3 are separate rows and Shift+F5 finds nothing.
// Return and the keypad's Enter are different Qt keys, so each has its own row.
const std::array kView{
    KeyBinding{Qt::Key_D, Qt::ControlModifier, Command::showCurrentDictionaryKey},
    KeyBinding{Qt::Key_F, Qt::ControlModifier, Command::find},
    KeyBinding{Qt::Key_Down, kNone, Command::down},
    KeyBinding{Qt::Key_F10, kNone, Command::relocateCountFile},
    KeyBinding{Qt::Key_F2, kNone, Command::editLine},
    KeyBinding{Qt::Key_F3, kNone, Command::findNext},
    KeyBinding{Qt::Key_F3, Qt::ShiftModifier, Command::findPrevious},
    KeyBinding{Qt::Key_F5, kNone, Command::toggleAsterisk},
    KeyBinding{Qt::Key_F6, kNone, Command::toggleStartMark},
    KeyBinding{Qt::Key_F7, kNone, Command::speakForeignPart},
    KeyBinding{Qt::Key_F9, kNone, Command::correctCount},
    KeyBinding{Qt::Key_Return, kNone, Command::enter},
    KeyBinding{Qt::Key_Enter, kNone, Command::enter},
    KeyBinding{Qt::Key_Up, kNone, Command::up},
    KeyBinding{Qt::Key_M, Qt::ControlModifier, Command::practiceMisses},
    KeyBinding{Qt::Key_R, Qt::ControlModifier, Command::todaysReview},
    // Taken only while an answer waits for its grade; otherwise the key goes to the control.
    KeyBinding{Qt::Key_Backspace, kNone, Command::gradeWrong},
    KeyBinding{Qt::Key_1, kNone, Command::gradeWrong},
    // Taken only while an F2 edit is open.
    KeyBinding{Qt::Key_Escape, kNone, Command::cancelLineEdit},
    // Taken only while no F2 edit is open; in one they are the drill box's own undo and redo.
    KeyBinding{Qt::Key_Z, Qt::ControlModifier, Command::undo},
    KeyBinding{Qt::Key_Y, Qt::ControlModifier, Command::redo},
    KeyBinding{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, Command::redo},
};

// Searched after kView, so a combination present in both tables would give kView's command.
const std::array kFrame{
    KeyBinding{Qt::Key_O, Qt::ControlModifier, Command::chooseDictionary},
};
} // namespace

// The spans point into static tables, so callers may keep them as long as the program runs.
std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const KeyBinding> ViewKeys() { return kView; }
std::span<const KeyBinding> WindowKeys() { return kFrame; }

// Keypad 1 arrives as Key_1 with the keypad flag; with the flag removed it equals kNone and gives
// gradeWrong, as the top-row 1 does.
std::optional<Command> CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag says where a key is, not which key it is.
    modifiers &= ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    for (auto table : {ViewKeys(), WindowKeys()}) {
        for (const KeyBinding &a : table) {
            if (a.key == key && a.modifiers == modifiers)
                return a.command;
        }
    }
    // With no command, the window's event filter lets the key go on to the control it was meant
    // for.
    return std::nullopt;
}
