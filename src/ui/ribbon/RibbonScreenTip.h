#pragma once

#include <QString>

// The tip shown while the pointer rests on a command: a bold header, a description and,
// under a thin line, an optional footer.
struct RibbonScreenTip
{
    QString header;
    QString description;
    QString footer;

    bool isEmpty() const { return header.isEmpty() && description.isEmpty() && footer.isEmpty(); }
    // The tip as rich text for QToolTip.
    QString toHtml() const;
};
