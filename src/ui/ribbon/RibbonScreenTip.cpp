#include "RibbonScreenTip.h"

#include "RibbonMetrics.h"

QString RibbonScreenTip::toHtml() const
{
    // A fixed width makes long descriptions wrap the way desktop screen tips do, instead of
    // running across the screen on one line.
    QString html = QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"1\">")
                       .arg(RibbonMetrics::ScreenTipWidth);
    if (!header.isEmpty())
        html += QStringLiteral("<tr><td><b>%1</b></td></tr>").arg(header.toHtmlEscaped());
    if (!description.isEmpty()) {
        html += QStringLiteral("<tr><td style=\"padding-left:10px; padding-top:4px\">%1</td></tr>")
                    .arg(description.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");
    if (!footer.isEmpty()) {
        html += QStringLiteral("<hr><table width=\"%1\" cellspacing=\"0\" cellpadding=\"1\">"
                               "<tr><td><b>%2</b></td></tr></table>")
                    .arg(RibbonMetrics::ScreenTipWidth)
                    .arg(footer.toHtmlEscaped());
    }
    return html;
}
