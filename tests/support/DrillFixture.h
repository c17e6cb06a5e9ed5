#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/ViewFixture.h"

// Practice options as the settings file stores them.
struct StoredOptions {
    char kind = 0; // 1 words, 2 examples
    char markedOnly = 0;
    char japaneseFirst = 0;
    char random = 0;
};

// A drill view started on a dictionary given as UTF-8 lines.
class DrillFixture : public ViewFixture {
protected:
    DrillView &StartWith(const std::vector<std::string> &utf8Lines, StoredOptions options = {});
    // Starts on a dictionary given as Shift-JIS bytes.
    DrillView &StartWithBytes(const std::string &bytes, StoredOptions options = {});

    // The sequence as (item, line index) pairs, items as UTF-8.
    std::vector<std::pair<std::string, int>> Sequence() const;
    // The drill box and the line label, as UTF-8.
    std::string Box() const;
    std::string LineLabel() const;
    // Clicks a radio button the way the user does.
    void Click(Control buttonId);
};

// UTF-8 of Shift-JIS bytes.
std::string U8(const std::string &sjis);
