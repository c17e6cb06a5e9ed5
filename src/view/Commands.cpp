/*
 * Maps the values of the Control and Command enums to fixed text names, each spelled exactly like
 * its enumerator. Both functions are plain lookups without state, so they can be called at any
 * time and in any order. The views they return point at string literals, which live as long as the
 * program, so a caller may keep them without copying.
 */
#include "view/Commands.h"

std::string_view ControlName(Control control) {
    // The switch has no default label, which lets a compiler that checks enum switches warn when a
    // new enumerator has no case here.
    switch (control) {
    case Control::drillBox: return "drillBox";
    case Control::dictionaryList: return "dictionaryList";
    case Control::helpLabel: return "helpLabel";
    case Control::statusLabel: return "statusLabel";
    case Control::allLines: return "allLines";
    case Control::markedOnly: return "markedOnly";
    case Control::fileOrder: return "fileOrder";
    case Control::randomOrder: return "randomOrder";
    case Control::kindBoth: return "kindBoth";
    case Control::kindWords: return "kindWords";
    case Control::kindExamples: return "kindExamples";
    case Control::dictionaryField: return "dictionaryField";
    case Control::foreignFirst: return "foreignFirst";
    case Control::japaneseFirst: return "japaneseFirst";
    case Control::lineLabel: return "lineLabel";
    case Control::scoreLabel: return "scoreLabel";
    case Control::dictionaryCaption: return "dictionaryCaption";
    case Control::kindGroup: return "kindGroup";
    case Control::directionGroup: return "directionGroup";
    case Control::markGroup: return "markGroup";
    case Control::orderGroup: return "orderGroup";
    }
    // Reached only by a value that matches no case, such as a number cast to Control. The result
    // is an empty view whose data() is null, so test it with empty() before passing data() to a C
    // function.
    return {};
}

std::string_view CommandName(Command command) {
    switch (command) {
    case Command::enter: return "enter";
    // This name is also the beginning of showCurrentDictionaryKey below, so code that compares
    // names has to compare them whole, not by prefix.
    case Command::showCurrentDictionary: return "showCurrentDictionary";
    case Command::clearList: return "clearList";
    case Command::showManual: return "showManual";
    case Command::boxFont: return "boxFont";
    case Command::listFont: return "listFont";
    case Command::boxTextColor: return "boxTextColor";
    case Command::listTextColor: return "listTextColor";
    case Command::boxBackColor: return "boxBackColor";
    case Command::listBackColor: return "listBackColor";
    case Command::markWords: return "markWords";
    case Command::unmarkWords: return "unmarkWords";
    case Command::markExamples: return "markExamples";
    case Command::unmarkExamples: return "unmarkExamples";
    case Command::markAll: return "markAll";
    case Command::unmarkAll: return "unmarkAll";
    case Command::showEnterCount: return "showEnterCount";
    case Command::findMenu: return "findMenu";
    case Command::up: return "up";
    case Command::down: return "down";
    case Command::editLine: return "editLine";
    case Command::markRange: return "markRange";
    case Command::unmarkRange: return "unmarkRange";
    case Command::resetColors: return "resetColors";
    case Command::showPracticeFile: return "showPracticeFile";
    case Command::showPracticeCalendar: return "showPracticeCalendar";
    case Command::speakForeignPart: return "speakForeignPart";
    case Command::speakAutomatically: return "speakAutomatically";
    case Command::speechSettings: return "speechSettings";
    case Command::gradeRight: return "gradeRight";
    case Command::gradeWrong: return "gradeWrong";
    case Command::practiceMisses: return "practiceMisses";
    case Command::hideAnswers: return "hideAnswers";
    case Command::selfGrading: return "selfGrading";
    case Command::todaysReview: return "todaysReview";
    case Command::newPerDay: return "newPerDay";
    case Command::undo: return "undo";
    case Command::redo: return "redo";
    case Command::cancelLineEdit: return "cancelLineEdit";
    // The same holds for find, with which findMenu, findNext and findPrevious begin.
    case Command::find: return "find";
    case Command::findNext: return "findNext";
    case Command::findPrevious: return "findPrevious";
    case Command::correctCount: return "correctCount";
    case Command::relocateCountFile: return "relocateCountFile";
    case Command::toggleAsterisk: return "toggleAsterisk";
    case Command::toggleStartMark: return "toggleStartMark";
    case Command::showCurrentDictionaryKey: return "showCurrentDictionaryKey";
    case Command::chooseDictionary: return "chooseDictionary";
    case Command::about: return "about";
    case Command::quit: return "quit";
    }
    // As in ControlName, a value without a case gives an empty view instead of an error, so a
    // command added to the enum but not here would go unnamed at run time.
    return {};
}
