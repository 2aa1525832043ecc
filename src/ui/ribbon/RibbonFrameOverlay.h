#pragma once

#include <QWidget>

struct RibbonColors;

// The 1-pixel frame of a window whose frame the ribbon draws. It lies over the whole window,
// lets every mouse event through and paints nothing but the border.
class RibbonFrameOverlay : public QWidget
{
    Q_OBJECT

public:
    RibbonFrameOverlay(const RibbonColors& colors, QWidget* host);

    // Covers the host again and comes to the top (after a resize or new children).
    void follow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const RibbonColors& m_colors;
};
