#include "platform/File.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "view/PocopocoView.h"

void CPocopocoView::OnRelocateCountFile() {
    // Every pending step goes into the file at its present place before the user moves it.
    UpdateCountFile();

    FileDialogRequest request;
    request.initialName = "Pocopoco.cnt";
    request.defaultExtension = "cnt";
    request.filter = Sjis(u8"Pocopoco.cnt ファイル(*.cnt) | *.cnt");
    const auto chosen = GetDesktop().OpenFileDialog(request);
    if (!chosen)
        return;
    if (chosen->size() > settings::kPathFieldSize) {
        AfxMessageBox(*this, Sjis(u8"ファイル名はパスも含め 100字以内にしてください"));
        return;
    }
    // The new place is this command's only effect: with a settings file that could not be read
    // at start nothing would be recorded, so say so instead of announcing a change.
    if (!m_settingsUsable)
        throw CFileException(CFileException::accessDenied, m_settingsPath);
    WriteSettingsField(settings::countFilePath, settings::PathFieldBytes(*chosen));
    AfxMessageBox(*this, Sjis(u8"Pocopoco.cnt の保管場所を変更しました\n\n"
                              u8"ここで本ソフトを終了します\n\n"
                              u8"すぐに エキスプローラなどで Pocopoco.cnt を移動してください"));
    GetDesktop().PostClose();
}

void CPocopocoView::OnCorrectCount() {}
