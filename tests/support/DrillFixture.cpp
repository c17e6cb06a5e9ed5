/*
 * Starts a drill view on a dictionary and chosen practice options, then reads its state back as
 * UTF-8. Text goes in through SJ and comes out through U8, so tests can compare plain UTF-8
 * literals.
 */
#include "support/DrillFixture.h"

#include "platform/Text.h"
#include "settings/Settings.h"

std::string U8(const std::string &sjis) { return Cp932ToUtf8(sjis); }

DrillView &DrillFixture::StartWith(const std::vector<std::string> &utf8Lines, StoredOptions options) {
    std::vector<std::string> lines;
    for (const auto &line : utf8Lines)
        lines.push_back(SJ(line));
    return StartWithBytes(CrLfLines(lines), options);
}

DrillView &DrillFixture::StartWithBytes(const std::string &bytes, StoredOptions options) {
    // Comes first because it creates the settings file if there is none; the options must be
    // stored before Start().
    PrepareDictionary(bytes);
    // The explicit size keeps zero bytes: default options give four of them, not an empty string.
    const char stored[] = {options.kind, options.markedOnly, options.japaneseFirst, options.random};
    settings::WriteField(dir.File("Pocopoco.dat"), settings::practiceOptions,
                         std::string(stored, sizeof stored));
    return Start();
}

std::vector<std::pair<std::string, int>> DrillFixture::Sequence() const {
    std::vector<std::pair<std::string, int>> out;
    const PracticeSequence &practice = view->Practice();
    for (int i = 0; i < practice.Count(); ++i)
        out.emplace_back(U8(std::string(practice.Item(i))), practice.LineOf(i));
    return out;
}

std::string DrillFixture::Box() const { return U8(view->DrillBox().Text()); }

std::string DrillFixture::LineLabel() const { return U8(view->Controls().TextOf(Control::lineLabel)); }

void DrillFixture::Click(Control buttonId) {
    view->Controls().SetChecked(buttonId, true);
    view->OnOptionClicked();
}
