#pragma once

#include <span>

#include <Qt>

// One entry of menu 128: a command (or a separator when id is 0) of a popup, or a top-level item.
struct MenuEntry {
    const char8_t *popup; // popup title; nullptr for a top-level command
    int id;
    const char8_t *text;
    bool checkable = false; // shows a check mark for an option that is on
};

// Menu 128 in order, separators included.
std::span<const MenuEntry> MainMenu();

// One key of an accelerator table.
struct Accelerator {
    int key;                         // Qt::Key
    Qt::KeyboardModifiers modifiers; // exactly these must be held
    int command;
};

// Table 130 (the view) and table 128 (the main frame).
std::span<const Accelerator> ViewAccelerators();
std::span<const Accelerator> FrameAccelerators();

// The command of a key press, from table 130 first, then table 128; 0 when none.
int TranslateAccelerator(int key, Qt::KeyboardModifiers modifiers);
