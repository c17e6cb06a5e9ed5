#include <algorithm>

#include <dlfcn.h>

#include <QTest>

#include "app/EspeakSpeech.h"
#include "support/TestSupport.h"

// The espeak-ng speech without a sound device: it lists its voices and says why it cannot be
// heard, and speaking is then harmless.
class EspeakSpeechTest : public QObject {
    Q_OBJECT

private slots:
    // First of all, while no other case has loaded the libraries in this process.
    void theLibrariesAreLoadedOnlyAtTheFirstUse() {
        const auto loaded = [](const char *library) {
            void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
            if (handle)
                dlclose(handle);
            return handle != nullptr;
        };
        EspeakSpeech speech({{}, [] { return false; }});
        QVERIFY(!loaded("libespeak-ng.so.1"));
        QVERIFY(!loaded("libpcaudio.so.0"));
        QCOMPARE(speech.State(), SpeechState::noSoundDevice);
        QVERIFY(loaded("libespeak-ng.so.1"));
        QVERIFY(loaded("libpcaudio.so.0"));
    }

    void withoutVoiceDataNothingCanBeHeard() {
        TempDir empty;
        EspeakSpeech speech({empty.Path().string(), [] { return true; }});
        QCOMPARE(speech.State(), SpeechState::noVoiceData);
        QVERIFY(speech.Voices().empty());
        speech.Speak("hello", "en", 175);
        speech.Stop();
        QCOMPARE(speech.State(), SpeechState::noVoiceData);
    }

    // A library that is not installed, or that lacks a function the speech calls, is as if the
    // voices were missing: the program says so and goes on.
    void withoutTheLibrariesNothingCanBeHeard_data() {
        QTest::addColumn<QString>("espeakLibrary");
        QTest::addColumn<QString>("audioLibrary");
        QTest::newRow("no espeak-ng") << "libpocopoco-no-such-speech.so.1"
                                      << "libpcaudio.so.0";
        QTest::newRow("no audio library") << "libespeak-ng.so.1"
                                          << "libpocopoco-no-such-audio.so.0";
        QTest::newRow("espeak-ng without its functions") << "libm.so.6"
                                                         << "libpcaudio.so.0";
        QTest::newRow("audio library without its functions") << "libespeak-ng.so.1"
                                                             << "libm.so.6";
    }
    void withoutTheLibrariesNothingCanBeHeard() {
        QFETCH(QString, espeakLibrary);
        QFETCH(QString, audioLibrary);
        int probes = 0;
        EspeakSpeech::Options options;
        options.soundDevice = [&probes] {
            ++probes;
            return true;
        };
        options.espeakLibrary = espeakLibrary.toStdString();
        options.audioLibrary = audioLibrary.toStdString();
        EspeakSpeech speech(options);
        QCOMPARE(speech.State(), SpeechState::noVoiceData);
        QVERIFY(speech.Voices().empty());
        speech.Speak("hello", "en", 175);
        speech.Stop();
        QCOMPARE(speech.State(), SpeechState::noVoiceData);
        QCOMPARE(probes, 0);
    }

    void withoutASoundDeviceTheVoicesAreStillListed() {
        int probes = 0;
        EspeakSpeech speech({{}, [&probes] {
                                 ++probes;
                                 return false;
                             }});
        QCOMPARE(probes, 0); // nothing starts before the first use
        QCOMPARE(speech.State(), SpeechState::noSoundDevice);
        const auto voices = speech.Voices();
        for (const char *language : {"en", "en-gb", "en-us", "fr", "de"}) {
            const auto found = std::find_if(voices.begin(), voices.end(),
                                            [&](const SpeechVoice &v) { return v.language == language; });
            QVERIFY2(found != voices.end(), language);
            QVERIFY(!found->name.empty());
        }
        // English as such is the voice espeak-ng prefers for it, under the language's own name.
        const auto english = std::find_if(voices.begin(), voices.end(),
                                          [](const SpeechVoice &v) { return v.language == "en"; });
        QCOMPARE(english->name, std::string("English"));
        // One entry per language, in the order of the names.
        QVERIFY(std::is_sorted(voices.begin(), voices.end(),
                               [](const SpeechVoice &a, const SpeechVoice &b) { return a.name < b.name; }));
        for (std::size_t i = 0; i < voices.size(); ++i)
            for (std::size_t j = i + 1; j < voices.size(); ++j)
                QVERIFY(voices[i].language != voices[j].language);
        speech.Speak("hello", "en", 175);
        speech.Stop();
        QCOMPARE(speech.State(), SpeechState::noSoundDevice);
        QCOMPARE(probes, 1); // found out once
    }
};

QTEST_GUILESS_MAIN(EspeakSpeechTest)
#include "EspeakSpeechTest.moc"
