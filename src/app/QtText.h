#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/Drawing.h"
#include "platform/Text.h"

// The edge between the core's Shift-JIS text and Qt's Unicode text.
QString ToQt(std::string_view sjis);
QString ToQt(const char8_t *utf8);
// nullopt when the text holds a character Shift-JIS cannot hold.
std::optional<std::string> FromQt(const QString &text);
// The same for a control's text in its own encoding (Shift-JIS, or a UTF-8 dictionary's).
QString ToQt(std::string_view text, TextEncoding encoding);
std::optional<std::string> FromQt(const QString &text, TextEncoding encoding);

QColor ToQColor(Rgb color);
Rgb FromQColor(const QColor &color);

// The family that shows a face name: the name itself when it is installed, else the first
// installed of its substitutes (the Windows Japanese faces have some), else the name.
QString InstalledFamily(const QString &face);
QFont ToQFont(const FontSpec &font);
// Fills the height, weight, italic flag and face of `font` from a Qt font.
void FromQFont(const QFont &qfont, FontSpec &font);
