#pragma once

#include "RibbonScreenTip.h"

#include <QAction>

// A command of the ribbon: a QAction with what the ribbon shows around it.
//
// Checkable commands are toggle buttons; put several in an exclusive QActionGroup to get a
// radio group in which exactly one is down and a click on the down one leaves it down.
// setChecked() moves the down state without running handlers, which connect to
// triggered(); trigger() is a click in code, with everything a user's click does.
// icon() holds both the 16x16 and the 32x32 picture.
class RibbonCommand : public QAction
{
    Q_OBJECT

public:
    RibbonCommand(const QString& caption, QObject* parent);

    void setScreenTip(const RibbonScreenTip& tip);
    RibbonScreenTip screenTip() const { return m_screenTip; }

    // Shown as a plain tool tip when the command has no screen tip.
    void setHint(const QString& hint);
    QString hint() const { return m_hint; }

    // A longer text about the command for assistive tools; hovering still shows only the hint.
    void setDescription(const QString& description);
    QString description() const { return m_description; }

    // A fixed key tip such as "FD"; without one the ribbon assigns a tip while tips show.
    void setKeyTip(const QString& keyTip);
    QString keyTip() const { return m_keyTip; }

    // What resting the pointer on the command shows: the screen tip as rich text, else the
    // hint, else nothing.
    QString toolTipText() const;
    // What assistive tools read after the caption: the screen tip's description, else the
    // description, else the hint.
    QString accessibleDescription() const;

private:
    RibbonScreenTip m_screenTip;
    QString m_hint;
    QString m_description;
    QString m_keyTip;
};
