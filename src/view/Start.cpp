#include "view/DrillView.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/File.h"
#include "platform/PathKind.h"
#include "platform/Text.h"
#include "view/Texts.h"

void DrillView::OnStart() {
    m_startDirectory = CurrentDirectory();
    if (!m_startFolderLock.Acquire(m_startDirectory)) {
        m_startRefused = true;
        // Starting it again is how the learner finds the window again: the running program
        // shows it, and this one ends without a word.
        if (m_desktop.RaiseRunningWindow(m_startDirectory)) {
            m_raisedRunningWindow = true;
            return;
        }
        ShowMessage(m_desktop, Format(Sjis(u8"フォルダ %s では別の Pocopoco が動いています\n\n"
                                           u8"同じフォルダで動かせるのは１つだけなので終了します")
                                          .c_str(),
                                      PathForDisplay(m_startDirectory).c_str()));
        return;
    }
    m_form.SetText(Control::lineLabel, "");

    // A settings file that cannot be made or read is reported; the run then goes on with the
    // start values and leaves the file alone.
    DispatchCommand(m_desktop, [this] { m_settings.Open(JoinPath(m_startDirectory, "Pocopoco.dat")); });
    m_hideAnswers = m_settings.StoredByte(settings::hideAnswers) == 0;
    m_selfGrading = m_settings.StoredByte(settings::selfGrading) == 0;
    m_calendarShowsAnswers = m_settings.StoredByte(settings::calendarView) == 1;
    if (const std::uint32_t stored = m_settings.StoredNumber(settings::newPerDay); stored > 0)
        m_newPerDay = std::min(static_cast<int>(stored) - 1, review::kMaxNewPerDay);
    ShowHelpText();

    SetStatus("");
    const std::string storedDict = m_settings.StoredPath(settings::dictionaryPathSetting);
    if (IsFile(storedDict))
        m_dictionary.SetPath(storedDict);

    DispatchCommand(m_desktop, [this] {
        m_counter.CreateCountFile(m_settings.StoredPath(settings::countFilePathSetting), m_startDirectory,
                                  m_settings, m_desktop);
    });

    DispatchCommand(m_desktop,
                    [this] { m_review.Open(JoinPath(m_startDirectory, "Pocopoco.rev"), m_desktop); });

    m_appearance.Load(m_settings);
    m_layout.OnBoxFontChanged(m_form, m_desktop);
    m_speaker.Load(m_settings);

    const auto kind = m_settings.StoredByte(settings::itemKind);
    m_form.SetChecked(kind == 1   ? Control::kindWords
                      : kind == 2 ? Control::kindExamples
                                  : Control::kindBoth,
                      true);
    m_form.SetChecked(
        m_settings.StoredByte(settings::markedOnly) == 1 ? Control::markedOnly : Control::allLines, true);
    m_form.SetChecked(m_settings.StoredByte(settings::japaneseFirst) == 1 ? Control::japaneseFirst
                                                                          : Control::foreignFirst,
                      true);
    m_form.SetChecked(
        m_settings.StoredByte(settings::randomOrder) == 1 ? Control::randomOrder : Control::fileOrder, true);

    m_dictionary.SetContent(ListContent::nothing);
    if (m_dictionary.Exists()) {
        bool loaded = false;
        DispatchCommand(m_desktop, [&] {
            LoadListFile(m_dictionary.Path());
            m_dictionary.SetContent(ListContent::dictionary);
            loaded = true;
        });
        if (loaded) {
            // A build that cannot write its working files (a full disk) is reported; the list and
            // the labels still show the dictionary, and the first step builds again.
            DispatchCommand(m_desktop, [this] { BuildPracticeSet(); });
            SetStatus(texts::DictionaryShown());
            ShowDictionaryPath(m_dictionary.Path());
            ShowDueCount();
        }
    }

    DispatchCommand(m_desktop, [this] { OfferRecovery(); });

    m_practice.RequestRestart();
    FocusPathBox();
}

std::string DrillView::RecoveryPath() const { return JoinPath(m_startDirectory, "Pocopoco.rcv"); }

void DrillView::OfferRecovery() {
    const std::string path = RecoveryPath();
    if (!IsFile(path))
        return;
    const std::optional<Dictionary::Recovery> recovery = Dictionary::ReadRecoveryCopy(path);
    if (!recovery) {
        const std::string aside = SetAsideFile(path);
        ShowMessage(*this, Format(Sjis(u8"%s は復元用のファイルとして読めないので\n\n"
                                       u8"%s という名前に変えて残しました")
                                      .c_str(),
                                  PathForDisplay(path).c_str(), PathForDisplay(aside).c_str()));
        return;
    }
    const std::string question = Format(Sjis(u8"前回保存されなかった変更があります。\n\n"
                                             u8"辞書ファイル %s に加えた変更を復元しますか")
                                            .c_str(),
                                        PathForDisplay(recovery->dictionaryPath).c_str());
    if (ShowMessage(*this, question, MessageButtons::yesNo) != Answer::yes) {
        // Kept, not offered again: the learner may still want the lines some day.
        const std::string kept = path + ".old";
        if (std::rename(path.c_str(), kept.c_str()) != 0)
            throw FileError(FileError::CauseFromErrno(errno), path, errno);
        ShowMessage(*this, Format(Sjis(u8"復元しなかった変更は %s に残しました").c_str(),
                                  PathForDisplay(kept).c_str()));
        return;
    }
    m_dictionary.SetContent(ListContent::nothing);
    m_dictionary.RestoreFrom(path, *recovery);
    m_dictionary.SetContent(ListContent::dictionary);
    // The lines are in the list, changed: from here a save or the close's question decides.
    RemoveFile(path);
    PractiseWholeDictionary();
    m_editing = false;
    if (settings::CanStorePath(recovery->dictionaryPath))
        m_settings.WritePath(settings::dictionaryPathSetting, recovery->dictionaryPath);
    ShowDictionaryPath(recovery->dictionaryPath);
    SetStatus(texts::DictionaryShown());
    BuildPracticeSet();
}

void DrillView::WriteOptions() {
    int itemKind = 0;
    if (m_form.IsChecked(Control::kindWords))
        itemKind = 1;
    if (m_form.IsChecked(Control::kindExamples))
        itemKind = 2;
    const char options[4] = {
        static_cast<char>(itemKind),
        static_cast<char>(m_form.IsChecked(Control::markedOnly) ? 1 : 0),
        static_cast<char>(m_form.IsChecked(Control::japaneseFirst) ? 1 : 0),
        static_cast<char>(m_form.IsChecked(Control::randomOrder) ? 1 : 0),
    };
    if (IsFile(m_settings.Path()))
        m_settings.Write(settings::practiceOptions, std::string_view(options, sizeof options));
}

void DrillView::SaveWithoutQuestions() {
    if (m_startRefused || m_ended)
        return;
    DispatchCommand(m_desktop, [this] { WriteOptions(); });
    m_review.Flush(m_desktop);
    m_counter.WritePending(m_desktop);
    DispatchCommand(m_desktop, [this] {
        if (m_dictionary.WriteRecoveryCopy(RecoveryPath()))
            m_recoveryWritten = true;
        else if (m_recoveryWritten && !m_dictionary.IsModified() && RemoveFile(RecoveryPath()))
            // Saved since the copy was made: it holds nothing the dictionary lacks.
            m_recoveryWritten = false;
    });
}

void DrillView::EndWithoutQuestions() {
    if (m_startRefused || m_ended)
        return;
    SaveWithoutQuestions();
    m_practice.DeleteWorkingFiles(m_startDirectory);
    m_ended = true;
}

void DrillView::StorePlacement(const settings::Placement &placement) {
    // A settings file deleted during the run is not made again for the placement alone.
    if (IsFile(m_settings.Path()))
        m_settings.Write(settings::placement, placement.Encode());
}

void DrillView::OnClosed() {
    if (m_startRefused || m_ended)
        return;
    // A settings file that cannot be written is reported, and the day's steps are still counted.
    DispatchCommand(m_desktop, [this] { WriteOptions(); });

    m_review.Flush(m_desktop, true);
    // Steps that cannot be written are said with their number; the end goes on.
    m_counter.WriteAtEnd(m_desktop);

    // The run's own folder of working files goes; so do the names earlier versions left in the
    // start folder, whatever the current directory has become since.
    m_practice.DeleteWorkingFiles(m_startDirectory);
    // The close asked about the changes a recovery copy of this run held.
    if (m_recoveryWritten)
        RemoveFile(RecoveryPath());
    m_ended = true;
}
