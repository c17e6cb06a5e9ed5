#pragma once

#include <string_view>

// The controls of the drill view's form.
enum class Control {
    drillBox,
    dictionaryList,
    helpLabel,
    statusLabel,
    allLines,
    markedOnly,
    fileOrder,
    randomOrder,
    kindBoth,
    kindWords,
    kindExamples,
    dictionaryField,
    foreignFirst,
    japaneseFirst,
    lineLabel,
    scoreLabel,
    dictionaryCaption,
    kindGroup,
    directionGroup,
    markGroup,
    orderGroup,
};

// The name of a control's widget, for the front end and its tests.
std::string_view ControlName(Control control);

// The learner's commands, from the menu and the keys.
enum class Command {
    enter,
    showCurrentDictionary,
    clearList,
    showManual,
    boxFont,
    listFont,
    boxTextColor,
    listTextColor,
    boxBackColor,
    listBackColor,
    markWords,
    unmarkWords,
    markExamples,
    unmarkExamples,
    markAll,
    unmarkAll,
    showEnterCount,
    findMenu,
    up,
    down,
    editLine,
    markRange,
    unmarkRange,
    resetColors,
    showPracticeFile,
    showPracticeCalendar,
    speakForeignPart,
    speakAutomatically,
    speechSettings,
    gradeRight,
    gradeWrong,
    practiceMisses,
    hideAnswers,
    selfGrading,
    todaysReview,
    newPerDay,
    undo,
    redo,
    cancelLineEdit,
    find,
    findNext,
    findPrevious,
    correctCount,
    relocateCountFile,
    toggleAsterisk,
    toggleStartMark,
    showCurrentDictionaryKey,
    chooseDictionary,
    about,
    quit,
};

// The command's name, for its menu item's object name.
std::string_view CommandName(Command command);
