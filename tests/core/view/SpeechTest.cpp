/*
 * Tests the reading aloud of an item's foreign part: how the text is cut out, when F7 or the
 * automatic option speaks it, how the voice and speed are chosen and stored, and what the learner
 * is told when speech is unavailable. The desktop's recording speech logs spoken texts and stops
 * in one event list, which the tests clear just before the action they check. The choices live in
 * Pocopoco.dat, bytes 960 to 995, so a loop that changes them drops the view and deletes the file
 * between its cases.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drill/DrillText.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "support/DrillFixture.h"

namespace {
using Event = RecordingSpeech::Event;

const std::string noDevice = SJ("音声を出す装置が見つからないため、外国語の読み上げはできません");
const std::string noVoiceData =
    SJ("読み上げの音声データ (espeak-ng-data) が見つからないため、外国語の読み上げはできません");

// The defaults are the voice and speed in force until the learner chooses others, so a test names
// them only where they differ.
Event Spoke(const std::string &text, const std::string &language = "en", int rate = 175) {
    return {false, text, language, rate};
}
const Event stopped{true, {}, {}, 0};

class ReadingAloud : public DrillFixture {
protected:
    const std::vector<Event> &Events() const { return desktop.speech.events; }
    // Reads the file again at each call, so it shows what a command has already stored, not what
    // the view holds in memory.
    std::string SettingsBytes(std::size_t offset, std::size_t width) const {
        return ReadBytes(dir.File("Pocopoco.dat")).substr(offset, width);
    }
    // Double-clicks list line `line`, as the learner does.
    void DoubleClick(int line) {
        // The handler takes its line from the list's selection, so the line, counted from 0, is
        // selected first.
        view->List().Select(line);
        Run([&] { view->OnListDoubleClick(); });
    }
};
} // namespace

// Marks and blanks go from the front in any mixture, blanks also from the end, the wide Japanese
// one included. Signs inside or after the text belong to it: "C++ " keeps both plus signs and "a *
// b + c" stays whole, while "* " leaves nothing to speak.
TEST(SpokenText, OnlyTheForeignTextWithoutMarksAndBlanks) {
    const struct {
        std::string part;
        std::string spoken;
    } cases[] = {
        {"dog ", "dog"},   {"* dog ", "dog"},          {"*+dog ", "dog"},
        {"* +dog", "dog"}, {"+ dog", "dog"},           {SJ("　 Good night.　"), "Good night."},
        {"C++ ", "C++"},   {"a * b + c", "a * b + c"}, {"* ", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(drill::SpokenText(c.part), c.spoken) << c.part;
}

TEST_F(ReadingAloud, F7SpeaksTheForeignPartOfTheItemInTheBox) {
    const struct {
        const char *name;
        std::vector<std::string> lines;
        // The third value of {0, 0, 1, 0} asks the Japanese part first.
        StoredOptions options;
        std::vector<std::string> boxes;  // after each Enter
        std::vector<std::string> spoken; // by F7 after each Enter
    } cases[] = {
        {"word, foreign part asked", {"dog 犬"}, {}, {"dog ", "犬"}, {"dog", "dog"}},
        {"word, Japanese part asked", {"dog 犬"}, {0, 0, 1, 0}, {"犬", "dog "}, {"dog", "dog"}},
        {"marked word", {"* dog 犬"}, {}, {"* dog ", "犬"}, {"dog", "dog"}},
        {"start mark", {"*+cat 猫"}, {}, {"* +cat ", "猫"}, {"cat", "cat"}},
        {"example",
         {"  The dog runs. 犬が走る。"},
         {},
         {"The dog runs. ", "犬が走る。"},
         {"The dog runs.", "The dog runs."}},
        {"example, Japanese part asked",
         {"　Good night.　おやすみ"},
         {0, 0, 1, 0},
         {"おやすみ", "Good night.　"},
         {"Good night.", "Good night."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.lines, c.options);
        desktop.speech.events.clear();
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            RunCommand(Command::enter);
            ASSERT_EQ(Box(), c.boxes[i]);
            // From the second round on, Enter logs a stop for the speech of the round before;
            // cleared here, it leaves F7's event alone in the list.
            desktop.speech.events.clear();
            RunCommand(Command::speakForeignPart);
            EXPECT_EQ(Events(), std::vector<Event>{Spoke(c.spoken[i])});
        }
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(ReadingAloud, F7WithoutAnItemInTheBoxSpeaksNothing) {
    StartWith({"dog 犬", "cat 猫"});
    RunCommand(Command::speakForeignPart); // nothing shown yet
    RunCommand(Command::enter);
    OpenLineEdit(1); // the box holds a list line under correction
    desktop.speech.events.clear();
    RunCommand(Command::speakForeignPart);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ReadingAloud, AStepStopsTheSpeechOfThePreviousOne) {
    StartWith({"dog 犬", "cat 猫"});
    RunCommand(Command::enter);
    desktop.speech.events.clear();
    RunCommand(Command::speakForeignPart);
    for (const Command step : {Command::enter, Command::down, Command::up}) {
        RunCommand(step);
        EXPECT_EQ(Events().back(), stopped) << step;
    }
    // A step logs its stop whether or not anything was spoken since the last one: one F7 and three
    // steps give one text and three stops.
    EXPECT_EQ(Events(), (std::vector<Event>{Spoke("dog"), stopped, stopped, stopped}));
}

TEST_F(ReadingAloud, AutomaticOptionSpeaksEachForeignPartAStepShows) {
    const struct {
        const char *name;
        StoredOptions options;
        // One event for each action: a step that speaks logs no separate stop. With the foreign
        // part asked, the boxes are dog, 犬, dog, cat, so only the second is silent; with the
        // Japanese part asked they are 犬, dog, 犬, 猫, so only the second speaks.
        std::vector<Event> events; // Enter, Enter, Up, double-click on line 2
    } cases[] = {
        {"foreign part asked", {}, {Spoke("dog"), stopped, Spoke("dog"), Spoke("cat")}},
        {"Japanese part asked", {0, 0, 1, 0}, {stopped, Spoke("dog"), stopped, stopped}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartWith({"dog 犬", "cat 猫"}, c.options);
        RunCommand(Command::speakAutomatically);
        EXPECT_TRUE(view->GetSpeaker().IsAutomatic());
        desktop.speech.events.clear();
        RunCommand(Command::enter);
        RunCommand(Command::enter);
        RunCommand(Command::up);
        DoubleClick(1);
        EXPECT_EQ(Events(), c.events);
        EXPECT_TRUE(desktop.boxes.empty());
        view.reset();
        // The option is stored and its command toggles it, so a file left over would make the next
        // case switch it off.
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(ReadingAloud, WithoutTheOptionStepsSpeakNothing) {
    StartWith({"dog 犬"});
    for (const Command step : {Command::enter, Command::enter, Command::up})
        RunCommand(step);
    // Spoken() is checked rather than Events(), because silent steps log stops.
    EXPECT_TRUE(desktop.speech.Spoken().empty());
    // Switched off again, it speaks no more.
    RunCommand(Command::speakAutomatically);
    RunCommand(Command::speakAutomatically);
    RunCommand(Command::enter);
    EXPECT_TRUE(desktop.speech.Spoken().empty());
    EXPECT_FALSE(view->GetSpeaker().IsAutomatic());
}

TEST_F(ReadingAloud, TheChosenVoiceAndSpeedSpeakAndAreStored) {
    StartWith({"chien 犬"});
    // Queued as the learner's answer to the next voice dialog. The second dialog below finds the
    // queue empty and so counts as cancelled.
    desktop.speechAnswers.push_back(SpeechChoice{"fr", 120});
    RunCommand(Command::speechSettings);
    ASSERT_EQ(desktop.speechDialogInitial.size(), 1u);
    EXPECT_EQ(desktop.speechDialogInitial[0].language, "en");
    EXPECT_EQ(desktop.speechDialogInitial[0].rate, 175);
    ASSERT_EQ(desktop.speechDialogVoices.size(), 1u);
    EXPECT_EQ(desktop.speechDialogVoices[0].size(), desktop.speech.voices.size());

    RunCommand(Command::enter);
    desktop.speech.events.clear();
    RunCommand(Command::speakForeignPart);
    EXPECT_EQ(Events(), std::vector<Event>{Spoke("chien", "fr", 120)});
    // The speed takes two bytes, low byte first: 120 is 0x78, followed by 0. The language follows
    // in 32 bytes, filled up with zeros.
    EXPECT_EQ(SettingsBytes(962, 2), std::string("\x78\x00", 2));
    EXPECT_EQ(SettingsBytes(964, 32), "fr" + std::string(30, '\0'));

    // A cancelled dialog changes nothing.
    RunCommand(Command::speechSettings);
    EXPECT_EQ(view->GetSpeaker().Choice().language, "fr");
    EXPECT_EQ(SettingsBytes(962, 34), std::string("\x78\x00", 2) + "fr" + std::string(30, '\0'));
}

TEST_F(ReadingAloud, ChoicesAreStoredInTheirBytesAndReadAtTheNextStart) {
    StartWith({"dog 犬"});
    const std::string before = ReadBytes(dir.File("Pocopoco.dat"));
    RunCommand(Command::speakAutomatically);
    desktop.speechAnswers.push_back(SpeechChoice{"pt-br", 450});
    RunCommand(Command::speechSettings);
    const std::string after = ReadBytes(dir.File("Pocopoco.dat"));
    ASSERT_EQ(after.size(), 1000u);
    // Only the bytes of the three fields changed.
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Byte 960 holds the option, 962 and 963 the speed, and 964 to 995 the language.
        if (i < 960 || i >= 996) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // 450 is 0x01C2, so its low byte C2 comes first.
    EXPECT_EQ(after.substr(960, 4), std::string("\x01\x00\xC2\x01", 4));
    EXPECT_EQ(after.substr(964, 32), "pt-br" + std::string(27, '\0'));

    view.reset();
    // The new view can know the choices only from the file, as the old one is gone.
    Start();
    EXPECT_TRUE(view->GetSpeaker().IsAutomatic());
    EXPECT_EQ(view->GetSpeaker().Choice().language, "pt-br");
    EXPECT_EQ(view->GetSpeaker().Choice().rate, 450);

    RunCommand(Command::speakAutomatically);
    EXPECT_EQ(SettingsBytes(960, 1), std::string(1, '\0'));
}

// Speeds from 80 to 450 are taken. One outside falls back to 175 instead of moving to the nearer
// limit: 0x004F is 79 and 0x01C3 is 451, and both read as 175, while 0x0050, which is 80, stays.
// An option byte of 2 counts as off, and a bad speed leaves the option beside it in force.
TEST_F(ReadingAloud, ASettingsFileWrittenBeforeReadsOffEnglishNormalSpeed) {
    const struct {
        const char *name;
        std::string bytes; // at 960, 36 bytes; empty: as created
        bool automatic;
        int rate;
    } cases[] = {
        {"as created", "", false, 175},
        {"other option byte", std::string("\x02\x00\xAF\x00", 4), false, 175},
        {"speed too slow", std::string("\x00\x00\x4F\x00", 4), false, 175},
        {"speed too fast", std::string("\x01\x00\xC3\x01", 4), true, 175},
        {"slowest", std::string("\x00\x00\x50\x00", 4), false, 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrepareDictionary(CrLfLines({"dog " + SJ("犬")}));
        // The bytes must be in place before Start makes the view that reads them. Four bytes cover
        // option and speed, so the language stays as created.
        if (!c.bytes.empty())
            settings::WriteField(dir.File("Pocopoco.dat"), {960, c.bytes.size()}, c.bytes);
        Start();
        EXPECT_EQ(view->GetSpeaker().IsAutomatic(), c.automatic);
        EXPECT_EQ(view->GetSpeaker().Choice().language, "en");
        EXPECT_EQ(view->GetSpeaker().Choice().rate, c.rate);
        RunCommand(Command::enter);
        desktop.speech.events.clear();
        RunCommand(Command::speakForeignPart);
        EXPECT_EQ(Events(), std::vector<Event>{Spoke("dog", "en", c.rate)});
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(ReadingAloud, UnavailableSpeechIsExplainedOnceAndTheDrillGoesOn) {
    const struct {
        SpeechState state;
        std::string text;
    } cases[] = {{SpeechState::noSoundDevice, noDevice}, {SpeechState::noVoiceData, noVoiceData}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        desktop.speech.state = c.state;
        desktop.ClearBoxes();
        StartWith({"dog 犬", "cat 猫"});
        RunCommand(Command::speakAutomatically);
        const std::vector<std::string> shown = {"dog ", "犬", "cat "};
        for (const auto &box : shown) {
            RunCommand(Command::enter);
            EXPECT_EQ(Box(), box);
            RunCommand(Command::speakForeignPart);
        }
        // Two automatic readings, of dog and cat, and three presses of F7 all fail, yet one box
        // tells of it.
        EXPECT_EQ(desktop.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(desktop.boxes[0].caption, "Pocopoco");
        EXPECT_EQ(desktop.boxes[0].icon, MessageIcon::exclamation);
        EXPECT_TRUE(desktop.speech.Spoken().empty());
        // The three Enters count as steps although nothing could be spoken.
        EXPECT_EQ(view->Counter().PendingSteps(), 3);
        view.reset();
        std::filesystem::remove(dir.File("Pocopoco.dat"));
    }
}

TEST_F(ReadingAloud, TheVoiceDialogWithoutVoiceDataSaysWhy) {
    desktop.speech.state = SpeechState::noVoiceData;
    StartWith({"dog 犬"});
    // This answer stays queued while the voice data is missing, since no dialog opens to take it;
    // the dialog opened further down without a sound device uses it and gives "fr".
    desktop.speechAnswers.push_back(SpeechChoice{"fr", 120});
    RunCommand(Command::speechSettings);
    EXPECT_EQ(desktop.Texts(), std::vector<std::string>{noVoiceData});
    EXPECT_TRUE(desktop.speechDialogInitial.empty());
    // Speed and language keep their zeros, so nothing was stored.
    EXPECT_EQ(SettingsBytes(962, 34), std::string(34, '\0'));

    // Without a sound device the voices are still there to be chosen for later.
    desktop.ClearBoxes();
    desktop.speech.state = SpeechState::noSoundDevice;
    RunCommand(Command::speechSettings);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(view->GetSpeaker().Choice().language, "fr");
}

TEST_F(ReadingAloud, AUtf8DictionarySpeaksItsAccentsAndWideBlanks) {
    StartWithBytes(CrLfLines({"* caf\u00e9 喫茶店", "\u3000\u00c7a va tr\u00e8s bien.\u3000元気です。"}));
    // Two items of two steps each: the foreign part is spoken at both steps of its item, with its
    // accents whole and the wide blanks around it gone.
    const std::vector<std::string> spoken[] = {
        {"caf\u00e9"}, {"caf\u00e9"}, {"\u00c7a va tr\u00e8s bien."}, {"\u00c7a va tr\u00e8s bien."}};
    for (const auto &expected : spoken) {
        RunCommand(Command::enter);
        desktop.speech.events.clear();
        RunCommand(Command::speakForeignPart);
        // Must stop the test on failure, as the next line reads the first event.
        ASSERT_EQ(Events().size(), 1u) << Box();
        EXPECT_EQ(Events()[0].text, expected[0]);
    }
    EXPECT_TRUE(desktop.boxes.empty());
}
