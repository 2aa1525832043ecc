#pragma once

#include "core/Shell.h"

#include <QStringList>

// Writes every program or file handed to the desktop to a log shared with the launch's view
// and engine, and keeps the list; takes every request unless told to refuse.
class RecordingShell final : public Shell
{
public:
    explicit RecordingShell(QStringList& log)
        : m_log(log)
    {}

    bool open(const QString& target) override
    {
        opened.append(target);
        m_log.append(QStringLiteral("start ") + target);
        return !refuse;
    }

    QStringList opened;
    bool refuse = false;

private:
    QStringList& m_log;
};
