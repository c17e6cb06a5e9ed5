#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../counter/CountTestSupport.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/ViewFixture.h"

namespace {
// A start folder and files whose names hold characters Shift-JIS lacks, as any Linux user may
// have them: the program must keep the file system's names and show them as well as it can.
class FileNames : public ViewFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder);
        std::filesystem::current_path(folder);
    }
    std::string SettingsBytes() const { return ReadBytes(folder + "/Pocopoco.dat"); }
    std::string Field(settings::Field field) const {
        return SettingsBytes().substr(field.offset, field.width);
    }
    void Restart() {
        view.reset();
        desktop.ClearBoxes();
        Start();
    }

    const std::string folder = dir.Path().string() + "/j\u00fcrgen caf\u00e9 \U00020BB7 \U0001F600";
    // How the folder reads in a message: one "?" for each character Shift-JIS lacks.
    const std::string shownFolder = dir.Path().string() + "/j?rgen caf? ? ?";
    const std::string marker = "\xEF\xBB\xBF";
};
} // namespace

TEST_F(FileNames, StartFolderDictionaryStepsAndSaveUnderAnyName) {
    Start();
    EXPECT_TRUE(desktop.boxes.empty());
    const std::string countPath = folder + "/Pocopoco.cnt";
    EXPECT_EQ(ReadBytes(countPath), CountBytes(20240105, {}));
    EXPECT_EQ(Field(settings::countFilePath), settings::PathFieldBytes(countPath));
    EXPECT_EQ(Field(settings::countFilePath).substr(0, 3 + countPath.size()), marker + countPath);

    const std::string dictPath = folder + "/\u00fcber \u65e5\u672c\u8a9e.txt";
    WriteBytes(dictPath, CrLfLines({"apple " + SJ("りんご"), "dog " + SJ("犬")}));
    desktop.fileDialogAnswers.push_back(dictPath);
    RunCommand(Command::chooseDictionary);
    // Only the hint of a first choice; no file is reported missing.
    EXPECT_EQ(desktop.boxes.size(), 1u);
    desktop.ClearBoxes();
    EXPECT_EQ(view->GetDictionary().Path(), dictPath);
    EXPECT_EQ(view->List().Items(), (std::vector<std::string>{"apple " + SJ("りんご"), "dog " + SJ("犬")}));
    EXPECT_EQ(Field(settings::dictionaryPath).substr(0, 3 + dictPath.size()), marker + dictPath);
    // The field shows the name as it is: its text is UTF-8.
    EXPECT_EQ(view->Controls().TextOf(Control::dictionaryField), " " + dictPath);
    EXPECT_EQ(view->Controls().Find(Control::dictionaryField)->GetTextEncoding(), TextEncoding::utf8);

    for (int i = 0; i < 3; ++i)
        RunCommand(Command::enter);
    Run([&] { view->OnClosed(); });
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(ReadBytes(countPath), CountBytes(20240105, {3}));

    // The next start finds the same dictionary and count file through the stored names.
    Restart();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->GetDictionary().Path(), dictPath);
    EXPECT_EQ(view->GetDictionary().Content(), ListContent::dictionary);
    EXPECT_EQ(view->Counter().Path(), countPath);

    // A save keeps the old dictionary beside it under the same kind of name.
    view->List().Select(0);
    RunCommand(Command::toggleAsterisk);
    desktop.ClearBoxes();
    RunCommand(Command::showCurrentDictionary);
    const std::string backupPath = folder + "/\u00fcber \u65e5\u672c\u8a9e.tx0";
    ASSERT_EQ(desktop.Texts().size(), 2u);
    EXPECT_EQ(desktop.Texts()[1],
              SJ("従来の辞書は ") + shownFolder + "/?ber " + SJ("日本語.tx0") + SJ(" の名前で保存されます"));
    EXPECT_EQ(ReadBytes(dictPath), "* apple " + SJ("りんご") + "\r\ndog " + SJ("犬") + "\r\n");
    EXPECT_EQ(ReadBytes(backupPath), "apple " + SJ("りんご") + "\r\ndog " + SJ("犬") + "\r\n");
}

TEST_F(FileNames, RelocatedCountFileUnderAnyNameIsUsedOnTheNextStart) {
    Start();
    const std::string chosen = folder + "/z\u00e4hler.cnt";
    desktop.fileDialogAnswers.push_back(chosen);
    RunCommand(Command::relocateCountFile);
    EXPECT_EQ(Field(settings::countFilePath), settings::PathFieldBytes(chosen));
    std::filesystem::rename(folder + "/Pocopoco.cnt", chosen);

    Restart();
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->Counter().Path(), chosen);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Pocopoco.cnt"));
}

TEST_F(FileNames, ChosenDictionaryLimitCountsTheStoredBytes) {
    Start();
    // A first choice, so that no hint comes with the ones under test.
    WriteBytes(folder + "/first.txt", "a b\r\n");
    desktop.fileDialogAnswers.push_back(folder + "/first.txt");
    RunCommand(Command::chooseDictionary);
    // The stored form is the marker and the name's own bytes: 255 of them are accepted, 256 not.
    const std::size_t fixed = 3 + folder.size() + 1 + 2 + 4; // marker, separator, "ü", ".txt"
    ASSERT_LT(fixed, 100u);
    for (const std::size_t length : {255u, 256u}) {
        SCOPED_TRACE(length);
        const std::string chosen = folder + "/\u00fc" + std::string(length - fixed, 'w') + ".txt";
        ASSERT_EQ(settings::StoredPathForm(chosen).size(), length);
        WriteBytes(chosen, "new line\r\n");
        desktop.ClearBoxes();
        desktop.fileDialogAnswers.push_back(chosen);
        RunCommand(Command::chooseDictionary);
        if (length == 255) {
            EXPECT_TRUE(desktop.boxes.empty());
            EXPECT_EQ(view->GetDictionary().Path(), chosen);
        } else {
            EXPECT_EQ(desktop.Texts(),
                      std::vector<std::string>{SJ("ファイル名はパスも含め 255バイト以内にしてください")});
            EXPECT_NE(view->GetDictionary().Path(), chosen);
        }
    }
}
