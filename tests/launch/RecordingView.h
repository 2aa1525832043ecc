#pragma once

#include "launch/LaunchView.h"

#include <QStringList>

// Writes every request of the launch to a log, which may be shared with the engine's, and keeps
// what the window would show at the end.
class RecordingView final : public LaunchView
{
public:
    explicit RecordingView(QStringList& log)
        : m_log(log)
    {}

    void setStatusText(const QString& text) override
    {
        status = text;
        m_log.append(QStringLiteral("status ") + text);
    }
    void setProgressPosition(int value) override
    {
        position = value;
        m_log.append(QStringLiteral("position %1").arg(value));
    }
    void setProgressText(const QString& text) override
    {
        progressText = text;
        m_log.append(QStringLiteral("text ") + text);
    }
    void showPlainMessage(const QString& text) override
    {
        messages.append(text);
        m_log.append(QStringLiteral("message ") + text);
    }
    void enableTimer1() override
    {
        timerArmed = true;
        m_log.append(QStringLiteral("Timer1"));
    }

    QString status;
    int position = 0;
    QString progressText;
    QStringList messages;
    bool timerArmed = false;

private:
    QStringList& m_log;
};
