#pragma once

#include <QString>
#include <QTextDocument>

// The text a tool tip shows: its label, like any label left to guess, renders what looks like
// markup.
inline QString shownInToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
