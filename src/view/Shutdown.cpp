#include "dictionary/PathKind.h"
#include "platform/File.h"
#include "settings/Settings.h"
#include "view/PocopocoView.h"

void CPocopocoView::OnDestroy() {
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
    try {
        if (GetPathKind(m_settingsPath.c_str()) == 1)
            WriteSettingsField(settings::itemKind, std::string_view(options, sizeof options));
    } catch (const CFileException &e) {
        ReportFileError(m_desktop, e);
    }

    UpdateCountFile();

    // The builder keeps its working files in the start directory, whatever the current
    // directory has become since.
    for (const char *name : {"Henkan.kat", "Juyo.kat", "object.kat", "First.kat", "tmp.kat"})
        DeleteFileA(JoinPath(StartDirectory(), name));
}
