#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "support/ScriptedDesktop.h"
#include "support/TestSupport.h"
#include "view/DrillView.h"

// A drill view started in a fresh temporary start directory on a fixed day, with a scripted
// desktop. Commands go through the same dispatch as in the program.
class ViewFixture : public ::testing::Test {
protected:
    ViewFixture() : clock({2024, 1, 5, 12, 0, 0}) {}

    // Writes a dictionary (Shift-JIS bytes) into the start directory and names it in a new
    // settings file, so that the next Start() loads it.
    std::string PrepareDictionary(const std::string &bytes, const std::string &name = "dict.txt");
    // Constructs the view and runs its initialisation.
    DrillView &Start();
    // Runs a command as the front end does (file errors become the report box).
    void RunCommand(Command command);
    template <class F> void Run(F &&f) { DispatchCommand(desktop, std::forward<F>(f)); }
    // Opens an F2 edit of list line `line` (the selected line when negative), as the learner does;
    // the list must show a dictionary. The edit asks nothing: its prompt is in the help label.
    void OpenLineEdit(int line = -1);
    // Starts on a one-line dictionary and counts `steps` steps with Enter; they wait in the view
    // until a command writes them into the count file.
    void StartWithSteps(int steps);

    TempDir dir;
    ClockScope clock;
    ScriptedDesktop desktop;
    std::unique_ptr<DrillView> view;
};
