#include "ErrorReport.h"

#include "AppInfo.h"
#include "Errors.h"

#include <QDebug>

namespace {
ErrorReport::Sink& currentSink()
{
    static ErrorReport::Sink sink = [](const QString& caption, const QString& text) {
        qWarning().noquote() << caption << ":" << text;
    };
    return sink;
}
} // namespace

QString ErrorReport::displayText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ErrorReport::report(const std::exception& error)
{
    if (dynamic_cast<const Abort*>(&error))
        return;
    QString text;
    if (auto* own = dynamic_cast<const Error*>(&error))
        text = own->message();
    else
        text = QString::fromLocal8Bit(error.what());
    if (auto& sink = currentSink())
        sink(AppInfo::Title, displayText(text));
}

void ErrorReport::reportUnknown()
{
    if (auto& sink = currentSink())
        sink(AppInfo::Title, displayText(QStringLiteral("Unknown error")));
}

void ErrorReport::setSink(Sink sink)
{
    currentSink() = std::move(sink);
}

ErrorReport::Sink ErrorReport::sink()
{
    return currentSink();
}
