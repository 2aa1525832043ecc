#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// How an error that escapes an event handler reaches the user: once, in a plain
// box with the application title, a stop icon and one OK button. The box itself
// is a sink that the GUI installs; tests install one that records.
class ErrorReport
{
public:
    using Sink = std::function<void(const QString& caption, const QString& text)>;

    // The text as the report shows it: a full stop is added when the text is not
    // empty and its last character sorts after ".".
    static QString displayText(const QString& message);

    // Shows one escaped error; an Abort is dropped quietly.
    static void report(const std::exception& error);
    static void reportUnknown();

    static void setSink(Sink sink);
    static Sink sink();

    // Runs a handler body; whatever it throws, of any kind, goes to the report
    // instead of into the toolkit's event loop, which is not written to let
    // exceptions through. True when the body ran to its end.
    template <typename F> static bool guard(F&& body) noexcept
    {
        try {
            std::forward<F>(body)();
            return true;
        } catch (const std::exception& error) {
            report(error);
        } catch (...) {
            reportUnknown();
        }
        return false;
    }
};
