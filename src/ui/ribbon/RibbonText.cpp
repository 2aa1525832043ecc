/*
 * Strips, finds and measures '&' mnemonic markers and picks the two-line split of a large button's
 * caption; widths always go through plain(), so markers never count.
 */
#include "RibbonText.h"

#include <algorithm>

namespace RibbonText {

QString plain(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A marker is dropped and the next character kept, so "&&" yields "&"; a trailing lone '&'
        // is kept.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

QChar mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1);
        // Skip the pair's second '&' so it cannot be read as a marker.
        ++i;
    }
    return {};
}

int width(const QString& caption, const QFontMetrics& fm)
{
    return fm.horizontalAdvance(plain(caption));
}

QStringList largeButtonLines(const QString& caption, const QFontMetrics& fm)
{
    const QString text = caption.simplified();
    QStringList best{text};
    int bestWidth = width(text, fm);
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
        const QString first = text.left(i);
        const QString second = text.mid(i + 1);
        // A dash stays at the end of the first line rather than opening the second.
        if (second.startsWith(u'-') || second.startsWith(u'\u2013'))
            continue;
        const int wider = std::max(width(first, fm), width(second, fm));
        // Strictly narrower only: an equal split keeps the earlier choice, and one line wins
        // unless splitting helps.
        if (wider < bestWidth) {
            bestWidth = wider;
            best = QStringList{first, second};
        }
    }
    return best;
}

} // namespace RibbonText
