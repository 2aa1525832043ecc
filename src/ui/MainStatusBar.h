#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: two raised text panels, 200 and 250 wide, in white text.
// The first shows the launch's state; the second is never written.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int Height = 23;
    static constexpr int PanelCount = 2;

    explicit MainStatusBar(QWidget* parent);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // The skin's style sheet draws the bar in the scheme's colours; without one this palette
    // stands in, with the panels' white text.
    void setSchemePalette(QPalette palette);

private:
    QLabel* m_panels[PanelCount] = {nullptr, nullptr};
};
