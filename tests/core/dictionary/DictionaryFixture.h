#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/ViewFixture.h"

// Shift-JIS lines of UTF-8 fixture texts.
inline std::vector<std::string> SJLines(std::initializer_list<std::string_view> utf8) {
    std::vector<std::string> out;
    for (std::string_view line : utf8)
        out.push_back(SJ(line));
    return out;
}

// A view started on a dictionary of the given Shift-JIS lines.
class DictionaryTest : public ViewFixture {
protected:
    CPocopocoView &StartWith(const std::vector<std::string> &lines, const std::string &name = "dict.txt") {
        path = PrepareDictionary(CrLfLines(lines), name);
        Start();
        desktop.ClearBoxes();
        return *view;
    }
    const std::vector<std::string> &Items() const { return view->m_dictList.Items(); }
    void Select(int index) { view->m_dictList.SetCurSel(index); }

    std::string path;
};
