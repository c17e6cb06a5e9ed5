#pragma once

#include <optional>
#include <span>

#include <Qt>

#include "view/Commands.h"

// One entry of the main menu: a command (or a separator, without one) of a popup, or a top-level
// item.
struct MenuEntry {
    const char8_t *popup; // popup title; nullptr for a top-level command
    std::optional<Command> command;
    const char8_t *text;
    bool checkable = false; // shows a check mark for an option that is on
};

// The main menu in order, separators included.
std::span<const MenuEntry> MainMenu();

// One key of an accelerator table.
struct KeyBinding {
    int key;                         // Qt::Key
    Qt::KeyboardModifiers modifiers; // exactly these must be held
    Command command;
};

// The keys of the drill view, and those of the main window.
std::span<const KeyBinding> ViewKeys();
std::span<const KeyBinding> WindowKeys();

// The command of a key press, from the view's keys first, then the window's; nullopt when none.
std::optional<Command> CommandForKey(int key, Qt::KeyboardModifiers modifiers);
