#include "RibbonCommand.h"

#include <QTextDocument>

RibbonCommand::RibbonCommand(const QString& caption, QObject* parent)
    : QAction(caption, parent)
{}

void RibbonCommand::setScreenTip(const RibbonScreenTip& tip)
{
    m_screenTip = tip;
    emit changed();
}

void RibbonCommand::setHint(const QString& hint)
{
    m_hint = hint;
    emit changed();
}

void RibbonCommand::setDescription(const QString& description)
{
    m_description = description;
    emit changed();
}

void RibbonCommand::setKeyTip(const QString& keyTip)
{
    m_keyTip = keyTip.trimmed().toUpper();
    emit changed();
}

QString RibbonCommand::accessibleDescription() const
{
    if (!m_screenTip.description.isEmpty())
        return m_screenTip.description;
    return m_description.isEmpty() ? m_hint : m_description;
}

QString RibbonCommand::toolTipText() const
{
    if (!m_screenTip.isEmpty())
        return m_screenTip.toHtml();
    // QToolTip would take a hint that looks like markup for rich text.
    if (Qt::mightBeRichText(m_hint))
        return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(m_hint.toHtmlEscaped());
    return m_hint;
}
