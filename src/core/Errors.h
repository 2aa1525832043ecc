#pragma once

#include <QString>

#include <exception>
#include <string>

// An error that a handler lets go: the general error report shows its text.
class Error : public std::exception
{
public:
    explicit Error(const QString& message)
        : m_message(message)
        , m_utf8(message.toStdString())
    {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// Leaves a handler quietly: the general error report does not show it.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
