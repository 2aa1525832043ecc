#pragma once

#include <QChar>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

// Captions carry '&' mnemonics ("E&xit", "&&" for a literal ampersand). The ribbon never
// shows the marker itself, so every measurement goes through these helpers.
namespace RibbonText {

// The caption as shown: markers removed, "&&" turned into "&".
QString plain(const QString& caption);
// The marked letter, or a null QChar.
QChar mnemonic(const QString& caption);
// A large button's caption on one line, or on two split at the space that keeps the wider
// line narrowest (never before a dash). The lines keep their markers.
QStringList largeButtonLines(const QString& caption, const QFontMetrics& fm);
// The width of a caption (markers removed).
int width(const QString& caption, const QFontMetrics& fm);

} // namespace RibbonText
