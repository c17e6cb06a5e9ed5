#include "view/PocopocoView.h"

#include "platform/File.h"
#include "platform/PathKind.h"
#include "platform/Text.h"
#include "view/Texts.h"

void CPocopocoView::OnInitialUpdate() {
    m_startDirectory = GetCurrentDirectoryA();
    if (!m_startFolderLock.Acquire(m_startDirectory)) {
        m_startRefused = true;
        AfxMessageBox(m_desktop, Format(Sjis(u8"フォルダ %s では別の Pocopoco が動いています\n\n"
                                             u8"同じフォルダで動かせるのは１つだけなので終了します")
                                            .c_str(),
                                        PathForDisplay(m_startDirectory).c_str()));
        return;
    }
    m_practice.SetWorkingFolder(m_startDirectory);
    m_form.SetDlgItemText(IDC_LINE_LABEL, "");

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
    const std::string storedDict = m_settings.StoredPath(settings::dictionaryPath);
    if (IsFile(storedDict))
        m_dictionary.SetPath(storedDict);

    DispatchCommand(m_desktop, [this] {
        m_counter.CreateCountFile(m_settings.StoredPath(settings::countFilePath), m_startDirectory,
                                  m_settings, m_desktop);
    });

    DispatchCommand(m_desktop,
                    [this] { m_review.Open(JoinPath(m_startDirectory, "Pocopoco.rev"), m_desktop); });

    m_appearance.Load(m_settings);
    m_layout.OnBoxFontChanged(m_form, m_desktop);
    m_speaker.Load(m_settings);

    const auto kind = m_settings.StoredByte(settings::itemKind);
    m_form.CheckDlgButton(kind == 1   ? IDC_KIND_WORDS
                          : kind == 2 ? IDC_KIND_EXAMPLES
                                      : IDC_KIND_BOTH,
                          BST_CHECKED);
    m_form.CheckDlgButton(m_settings.StoredByte(settings::markedOnly) == 1 ? IDC_MARKED_ONLY : IDC_ALL_LINES,
                          BST_CHECKED);
    m_form.CheckDlgButton(m_settings.StoredByte(settings::japaneseFirst) == 1 ? IDC_JAPANESE_FIRST
                                                                              : IDC_FOREIGN_FIRST,
                          BST_CHECKED);
    m_form.CheckDlgButton(
        m_settings.StoredByte(settings::randomOrder) == 1 ? IDC_RANDOM_ORDER : IDC_FILE_ORDER, BST_CHECKED);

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

    m_practice.RequestRestart();
    FocusPathBox();
}

void CPocopocoView::OnDestroy() {
    if (m_startRefused)
        return;
    int itemKind = 0;
    if (m_form.IsDlgButtonChecked(IDC_KIND_WORDS) == BST_CHECKED)
        itemKind = 1;
    if (m_form.IsDlgButtonChecked(IDC_KIND_EXAMPLES) == BST_CHECKED)
        itemKind = 2;
    const char options[4] = {
        static_cast<char>(itemKind),
        static_cast<char>(m_form.IsDlgButtonChecked(IDC_MARKED_ONLY) == BST_CHECKED ? 1 : 0),
        static_cast<char>(m_form.IsDlgButtonChecked(IDC_JAPANESE_FIRST) == BST_CHECKED ? 1 : 0),
        static_cast<char>(m_form.IsDlgButtonChecked(IDC_RANDOM_ORDER) == BST_CHECKED ? 1 : 0),
    };
    // A settings file that cannot be written is reported, and the day's steps are still counted.
    DispatchCommand(m_desktop, [&] {
        if (IsFile(m_settings.Path()))
            m_settings.Write(settings::practiceOptions, std::string_view(options, sizeof options));
    });

    // Grades first: a count file that cannot be written ends this handler.
    m_review.Flush(m_desktop, true);
    m_counter.UpdateCountFile(m_desktop);

    // The builder keeps its working files in the start directory, whatever the current
    // directory has become since.
    m_practice.DeleteWorkingFiles();
}
