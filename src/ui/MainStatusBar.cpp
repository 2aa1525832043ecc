#include "MainStatusBar.h"

#include <QLabel>

namespace {
// A panel is as wide as it was made and as high as the bar lets it be, whatever its text, so it
// never measures one: the bar is laid out without loading the panels' font, which is needed
// only once a text is shown.
class StatusPanel final : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {minimumWidth(), 0}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};
} // namespace

MainStatusBar::MainStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("dxStatusBar"));
    setSizeGripEnabled(false);
    setFixedHeight(Height);
    QFont panelFont(QStringLiteral("MS Sans Serif"), 8);
    panelFont.setStyleHint(QFont::SansSerif);
    const int widths[PanelCount] = {200, 250};
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new StatusPanel(this);
        panel->setObjectName(QStringLiteral("dxStatusBarPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(widths[i]);
        panel->setFont(panelFont);
        panel->setAccessibleName(QStringLiteral("Stare"));
        addWidget(panel);
        m_panels[i] = panel;
    }
}

QString MainStatusBar::panelText(int panel) const
{
    return m_panels[panel]->text();
}

void MainStatusBar::setPanelText(int panel, const QString& text)
{
    m_panels[panel]->setText(text);
}

void MainStatusBar::setSchemePalette(QPalette palette)
{
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    for (QLabel* panel : m_panels)
        panel->setPalette(palette);
    update();
}
