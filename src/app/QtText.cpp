/*
 * Converts text, colours and fonts between the core's forms and Qt's. Text crosses as UTF-8, and
 * the way back gives nullopt when the target encoding cannot hold it. A font bound for Qt first
 * has its face name converted and resolved to an installed family, through a cache that lasts the
 * whole run.
 */
#include "app/QtText.h"

#include <cstdlib>

#include <QFontDatabase>
#include <QHash>

#include "platform/Text.h"

QString ToQt(std::string_view sjis) { return QString::fromStdString(Cp932ToUtf8(sjis)); }

QString ToQt(const char8_t *utf8) { return QString::fromUtf8(reinterpret_cast<const char *>(utf8)); }

std::optional<std::string> FromQt(const QString &text) { return Utf8ToCp932(text.toStdString()); }

QString ToQt(std::string_view text, TextEncoding encoding) {
    return QString::fromStdString(ToUtf8(text, encoding));
}

std::optional<std::string> FromQt(const QString &text, TextEncoding encoding) {
    return FromUtf8(text.toStdString(), encoding);
}

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Rgb FromQColor(const QColor &c) { return MakeRgb(c.red(), c.green(), c.blue()); }

QString InstalledFamily(const QString &face) {
    // Asked once a name: the answer holds for the run, and each font made from a name that is
    // not installed would otherwise have Qt look for it and its fallbacks again.
    static QHash<QString, QString> known;
    const auto it = known.constFind(face);
    if (it != known.constEnd())
        return *it;
    QString family = face;
    if (!QFontDatabase::hasFamily(face)) {
        for (const QString &substitute : QFont::substitutes(face)) {
            if (QFontDatabase::hasFamily(substitute)) {
                family = substitute;
                break;
            }
        }
    }
    known.insert(face, family);
    return family;
}

QFont ToQFont(const FontSpec &font) {
    QFont q(InstalledFamily(ToQt(font.faceName)));
    // The core's height may be negative, so -16 and 16 both give 16 pixels; 0 becomes 1 because Qt
    // refuses a pixel size of zero.
    q.setPixelSize(std::max(1, std::abs(font.height)));
    // A weight of 0 or less leaves Qt's default weight in place.
    if (font.weight > 0)
        q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    q.setItalic(font.italic != 0);
    return q;
}

void FromQFont(const QFont &qfont, FontSpec &font) {
    // Qt reports a pixel size of -1 for a font set in points; 12 points then become 16 pixels at
    // 96 dpi.
    const int pixels = qfont.pixelSize() > 0 ? qfont.pixelSize() : qRound(qfont.pointSizeF() * 96.0 / 72.0);
    font.height = -pixels;
    font.weight = qfont.weight();
    font.italic = qfont.italic() ? 1 : 0;
    font.faceName = FromQt(qfont.family()).value_or(std::string());
}
