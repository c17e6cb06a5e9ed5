#include "app/MenuTable.h"

#include <array>

#include "view/Resource.h"

namespace {
constexpr const char8_t *kFile = u8"ﾌｧｲﾙ(&F)";
constexpr const char8_t *kDisplay = u8"表示(&D)";
constexpr const char8_t *kAsterisk = u8"* アスタリスク(&A)";
constexpr const char8_t *kReview = u8"復習(&R)";
constexpr const char8_t *kHelp = u8"ﾍﾙﾌﾟ(&H)";

constexpr std::array kMenu{
    MenuEntry{kFile, ID_FILE_OPEN, u8"辞書ファイルの選択く(&O)...\tCtrl+O"},
    MenuEntry{kFile, 0, nullptr},
    MenuEntry{kFile, ID_SHOW_CURRENT_DICTIONARY, u8"現在の辞書ファイルを表示  Ctrl+D"},
    MenuEntry{kFile, ID_SHOW_PRACTICE_FILE, u8"練習ファイルの表示"},
    MenuEntry{kFile, 0, nullptr},
    MenuEntry{kFile, ID_CLEAR_LIST, u8"リストのクリア"},
    MenuEntry{kFile, ID_SHOW_MANUAL, u8"マニュアルの表示"},
    MenuEntry{kFile, 0, nullptr},
    MenuEntry{kFile, ID_APP_EXIT, u8"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    MenuEntry{kDisplay, ID_BOX_TEXT_COLOR, u8"ボックスの文字色"},
    MenuEntry{kDisplay, ID_BOX_BACK_COLOR, u8"ボックスの背景色"},
    MenuEntry{kDisplay, ID_BOX_FONT, u8"ボックスのフォント"},
    MenuEntry{kDisplay, 0, nullptr},
    MenuEntry{kDisplay, ID_LIST_TEXT_COLOR, u8"リストの文字色"},
    MenuEntry{kDisplay, ID_LIST_BACK_COLOR, u8"リストの背景色"},
    MenuEntry{kDisplay, ID_LIST_FONT, u8"リストのフォント"},
    MenuEntry{kDisplay, 0, nullptr},
    MenuEntry{kDisplay, ID_RESET_COLORS, u8"文字・背景色の初期化"},
    MenuEntry{kDisplay, 0, nullptr},
    MenuEntry{kDisplay, ID_SPEAK_FOREIGN_PART, u8"外国語を読み上げる\tF7"},
    MenuEntry{kDisplay, ID_SPEAK_AUTOMATICALLY, u8"外国語を自動で読み上げる", true},
    MenuEntry{kDisplay, ID_SPEECH_SETTINGS, u8"読み上げの言語と速さ..."},
    MenuEntry{kAsterisk, ID_UNDO, u8"元に戻す\tCtrl+Z"},
    MenuEntry{kAsterisk, ID_REDO, u8"やり直し\tCtrl+Y"},
    MenuEntry{kAsterisk, 0, nullptr},
    MenuEntry{kAsterisk, ID_MARK_WORDS, u8"外国語単語に * をつける"},
    MenuEntry{kAsterisk, ID_UNMARK_WORDS, u8"外国語単語の * をはずす"},
    MenuEntry{kAsterisk, ID_MARK_EXAMPLES, u8"外国語例文に * をつける"},
    MenuEntry{kAsterisk, ID_UNMARK_EXAMPLES, u8"外国語例文の * をはずす"},
    MenuEntry{kAsterisk, 0, nullptr},
    MenuEntry{kAsterisk, ID_MARK_RANGE, u8"行を指定して * をつける..."},
    MenuEntry{kAsterisk, ID_UNMARK_RANGE, u8"行を指定して * をはずす..."},
    MenuEntry{kAsterisk, 0, nullptr},
    MenuEntry{kAsterisk, ID_MARK_ALL, u8"すべてに * をつける"},
    MenuEntry{kAsterisk, ID_UNMARK_ALL, u8"すべての * をはずす"},
    MenuEntry{nullptr, ID_FIND_MENU, u8"検索(&S)"},
    MenuEntry{nullptr, ID_SHOW_ENTER_COUNT, u8"Enter 回数の表示(&E)"},
    MenuEntry{nullptr, ID_SHOW_PRACTICE_CALENDAR, u8"練習カレンダー(&C)"},
    MenuEntry{kReview, ID_TODAYS_REVIEW, u8"今日の復習\tCtrl+R"},
    MenuEntry{kReview, ID_PRACTICE_MISSES, u8"まちがえた問題を練習\tCtrl+M"},
    MenuEntry{kReview, ID_NEW_PER_DAY, u8"1日に新しく覚える数..."},
    MenuEntry{kReview, 0, nullptr},
    MenuEntry{kReview, ID_GRADE_RIGHT, u8"○ 覚えていた（次へ）\tEnter"},
    MenuEntry{kReview, ID_GRADE_WRONG, u8"× まちがえた（次へ）\tBackspace, 1"},
    MenuEntry{kReview, 0, nullptr},
    MenuEntry{kReview, ID_HIDE_ANSWERS, u8"答えを隠す（赤シート）", true},
    MenuEntry{kReview, ID_SELF_GRADING, u8"自己採点する", true},
    MenuEntry{kHelp, ID_SHOW_MANUAL, u8"マニュアルの表示"},
    MenuEntry{kHelp, 0, nullptr},
    MenuEntry{kHelp, ID_APP_ABOUT, u8"Pocopoco のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

const std::array kView{
    Accelerator{Qt::Key_D, Qt::ControlModifier, ID_SHOW_CURRENT_DICTIONARY_KEY},
    Accelerator{Qt::Key_F, Qt::ControlModifier, ID_FIND},
    Accelerator{Qt::Key_Down, kNone, ID_DOWN},
    Accelerator{Qt::Key_F10, kNone, ID_RELOCATE_COUNT_FILE},
    Accelerator{Qt::Key_F2, kNone, ID_EDIT_LINE},
    Accelerator{Qt::Key_F3, kNone, ID_FIND_NEXT},
    Accelerator{Qt::Key_F3, Qt::ShiftModifier, ID_FIND_PREVIOUS},
    Accelerator{Qt::Key_F5, kNone, ID_TOGGLE_ASTERISK},
    Accelerator{Qt::Key_F6, kNone, ID_TOGGLE_START_MARK},
    Accelerator{Qt::Key_F7, kNone, ID_SPEAK_FOREIGN_PART},
    Accelerator{Qt::Key_F9, kNone, ID_CORRECT_COUNT},
    Accelerator{Qt::Key_Return, kNone, ID_ENTER},
    Accelerator{Qt::Key_Enter, kNone, ID_ENTER},
    Accelerator{Qt::Key_Up, kNone, ID_UP},
    Accelerator{Qt::Key_M, Qt::ControlModifier, ID_PRACTICE_MISSES},
    Accelerator{Qt::Key_R, Qt::ControlModifier, ID_TODAYS_REVIEW},
    // Taken only while an answer waits for its grade; otherwise the key goes to the control.
    Accelerator{Qt::Key_Backspace, kNone, ID_GRADE_WRONG},
    Accelerator{Qt::Key_1, kNone, ID_GRADE_WRONG},
    // Taken only while an F2 edit is open.
    Accelerator{Qt::Key_Escape, kNone, ID_CANCEL_LINE_EDIT},
    // Taken only while no F2 edit is open; in one they are the drill box's own undo and redo.
    Accelerator{Qt::Key_Z, Qt::ControlModifier, ID_UNDO},
    Accelerator{Qt::Key_Y, Qt::ControlModifier, ID_REDO},
    Accelerator{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, ID_REDO},
};

const std::array kFrame{
    Accelerator{Qt::Key_O, Qt::ControlModifier, ID_FILE_OPEN},
};
} // namespace

std::span<const MenuEntry> MainMenu() { return kMenu; }
std::span<const Accelerator> ViewAccelerators() { return kView; }
std::span<const Accelerator> FrameAccelerators() { return kFrame; }

int TranslateAccelerator(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag says where a key is, not which key it is.
    modifiers &= ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    for (auto table : {ViewAccelerators(), FrameAccelerators()}) {
        for (const Accelerator &a : table) {
            if (a.key == key && a.modifiers == modifiers)
                return a.command;
        }
    }
    return 0;
}
