/*
 * Builds a fixed grid of labels in the constructor from compiled-in texts and the application's
 * icon, and closes through the OK button. Nothing is read back, so the caller needs no result.
 */
#include "app/AboutDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "Version.h"
#include "app/Dialogs.h"
#include "app/QtText.h"
#include "platform/Text.h"
#include "pocopoco_config.h"

QString AboutDialog::VersionText(int version) {
    // The width of 6 pads on the left: 250 becomes 2.50 and prints as "Version:   2.50", two
    // padding spaces after the format's own one.
    return QString::fromStdString(Format("Version: %6.2f", version * 0.01));
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(ToQt(u8"Pocopocoのﾊﾞｰｼﾞｮﾝ情報"));
    QFont dialogFont(ToQt(u8"ＭＳ Ｐゴシック"));
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    auto *grid = new QGridLayout(this);
    auto *icon = new QLabel(this);
    // Takes the application-wide icon, so that must be set before the dialog is made; without one
    // the label stays empty.
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    m_titleLabel = PlainLabel(QStringLiteral("Pocopoco"), this);
    m_titleLabel->setObjectName(QStringLiteral("control1011"));
    QFont titleFont(ToQt(u8"ＭＳ ゴシック"));
    // Pixels here, points for the dialog's font: the title keeps its 24 pixels whatever the
    // screen's resolution, while the 9-point text scales with it.
    titleFont.setPixelSize(24);
    m_titleLabel->setFont(titleFont);
    grid->addWidget(m_titleLabel, 0, 1);

    // Plain text keeps the format's padding spaces visible.
    auto *versionLabel = PlainLabel(VersionText(kProgramVersion), this);
    versionLabel->setObjectName(QStringLiteral("control1027"));
    versionLabel->setFont(QFont(QStringLiteral("monospace"), 9));
    grid->addWidget(versionLabel, 0, 2, Qt::AlignRight | Qt::AlignVCenter);

    auto *notice = PlainLabel(QString::fromUtf8(POCOPOCO_NOTICE), this);
    notice->setObjectName(QStringLiteral("control1037"));
    grid->addWidget(notice, 1, 1, 1, 2);
    auto *url = PlainLabel(ToQt(u8"ＵＲＬ：\u3000") + QString::fromUtf8(POCOPOCO_URL), this);
    url->setObjectName(QStringLiteral("url"));
    // A plain-text label makes no link of its text; being selectable lets the user copy it.
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(url, 2, 1, 1, 2);
    auto *mail = PlainLabel(ToQt(u8"Ｅｍａｉｌ：  ") + QString::fromUtf8(POCOPOCO_EMAIL), this);
    mail->setObjectName(QStringLiteral("email"));
    mail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(mail, 3, 1, 1, 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button it also answers Enter, and the focus set below makes Space work at
    // once.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 3, 0);
    ok->setFocus();
}
