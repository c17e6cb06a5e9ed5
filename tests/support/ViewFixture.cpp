/*
 * Brings a drill view up in the order it needs: dictionary and settings on disk first, then
 * construction and OnStart, then commands through DispatchCommand.
 */
#include "support/ViewFixture.h"

#include "settings/Settings.h"

std::string ViewFixture::PrepareDictionary(const std::string &bytes, const std::string &name) {
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    const std::string settingsPath = dir.File("Pocopoco.dat");
    // An existing settings file is kept, so a second call changes only the dictionary path and
    // other stored fields survive.
    if (!std::filesystem::exists(settingsPath))
        settings::Create(settingsPath);
    settings::WriteField(settingsPath, settings::dictionaryPath, settings::PathFieldBytes(path));
    return path;
}

DrillView &ViewFixture::Start() {
    view = std::make_unique<DrillView>(desktop);
    view->OnStart();
    return *view;
}

void ViewFixture::RunCommand(Command command) {
    DispatchCommand(desktop, [&] { view->Run(command); });
}

void ViewFixture::OpenLineEdit(int line) {
    if (line >= 0)
        view->List().Select(line);
    const std::size_t boxesBefore = desktop.boxes.size();
    Run([&] { view->OnEditLine(); });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(view->IsEditing()) << "no F2 edit opened";
    // The prompt is in the help label: a box would take the keys the learner types.
    ASSERT_EQ(desktop.boxes.size(), boxesBefore) << "the F2 edit shows no box";
}

void ViewFixture::StartWithSteps(int steps) {
    PrepareDictionary(CrLfLines({"one " + SJ("一")}));
    Start();
    for (int i = 0; i < steps; ++i)
        RunCommand(Command::enter);
    // Confirms that each Enter counted one step and that none has been written out yet.
    ASSERT_EQ(view->Counter().PendingSteps(), steps);
}
