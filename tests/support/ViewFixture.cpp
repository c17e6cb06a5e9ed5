#include "support/ViewFixture.h"

#include "settings/Settings.h"

std::string ViewFixture::PrepareDictionary(const std::string &bytes, const std::string &name) {
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    const std::string settingsPath = dir.File("Pocopoco.dat");
    if (!std::filesystem::exists(settingsPath))
        settings::Create(settingsPath);
    settings::WriteField(settingsPath, settings::dictionaryPath, settings::PathFieldBytes(path));
    return path;
}

CPocopocoView &ViewFixture::Start() {
    view = std::make_unique<CPocopocoView>(desktop);
    view->OnInitialUpdate();
    return *view;
}

void ViewFixture::Command(int id) {
    DispatchCommand(desktop, [&] { view->OnCommand(id); });
}

void ViewFixture::OpenLineEdit(int line) {
    if (line >= 0)
        view->DictList().SetCurSel(line);
    const std::size_t boxesBefore = desktop.boxes.size();
    Run([&] { view->OnEditLine(); });
    ASSERT_TRUE(view->IsEditing()) << "no F2 edit opened";
    // The prompt is in the help label: a box would take the keys the learner types.
    ASSERT_EQ(desktop.boxes.size(), boxesBefore) << "the F2 edit shows no box";
}

void ViewFixture::StartWithSteps(int steps) {
    PrepareDictionary(CrLfLines({"one " + SJ("一")}));
    Start();
    for (int i = 0; i < steps; ++i)
        Command(ID_ENTER);
    ASSERT_EQ(view->Counter().PendingSteps(), steps);
}
