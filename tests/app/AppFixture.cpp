/*
 * Sets up the start directory a program run reads, and checks modal windows from inside their own
 * event loops through a zero-length timer.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "settings/Settings.h"

std::string PrepareStartDirectory(const TempDir &dir, const std::vector<std::string> &lines) {
    const std::string dict = dir.File("dict.txt");
    WriteBytes(dict, CrLfLines(lines));
    settings::Create(dir.File("Pocopoco.dat"));
    settings::WriteField(dir.File("Pocopoco.dat"), settings::dictionaryPath, settings::PathFieldBytes(dict));
    return dict;
}

ModalCheck::ModalCheck(std::function<void(QWidget *)> check) : m_check(std::move(check)) { Arm(); }

void ModalCheck::Arm() {
    QTimer::singleShot(0, &m_context, [this] { Run(); });
}

void ModalCheck::Run() {
    m_passed = false;
    // QPointer turns null if the check deletes the window, so the test for an open window below
    // stays valid.
    const QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal)
        QFAIL("no modal window is up");
    m_check(modal);
    // A failed QVERIFY returns from the check alone, so the failure is read from QTest.
    m_passed = !QTest::currentTestFailed();
    if (modal && modal->isVisible()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
            dialog->reject();
        else
            modal->close();
    }
}
