#include "AppFixture.h"

#include "settings/Settings.h"

std::string PrepareStartDirectory(const TempDir &dir, const std::vector<std::string> &lines) {
    const std::string dict = dir.File("dict.txt");
    WriteBytes(dict, CrLfLines(lines));
    settings::Create(dir.File("Pocopoco.dat"));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath, settings::PathFieldBytes(dict));
    return dict;
}
