#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's name in a large font, its version, the notice line and the
// two contact lines.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the program's version, kProgramVersion.
    explicit AboutDialog(QWidget *parent);

    // "Version: %6.2f" of version / 100 (version: the program version times 100).
    static QString VersionText(int version);

private:
    QLabel *m_titleLabel;
};
