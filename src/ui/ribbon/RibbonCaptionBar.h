#pragma once

#include <QPoint>
#include <QWidget>

struct RibbonColors;
class RibbonSystemButton;

// The caption strip the ribbon draws in place of the system frame: the window's title in
// the middle and a close button at the right. Dragging the strip moves the window.
class RibbonCaptionBar : public QWidget
{
    Q_OBJECT

public:
    RibbonCaptionBar(const RibbonColors& colors, QWidget* parent);

    // The title is kept to the right of this x (the application button and the toolbar).
    void setTitleLeft(int x);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const RibbonColors& m_colors;
    RibbonSystemButton* m_close;
    int m_titleLeft = 0;
    bool m_manualMove = false;
    QPoint m_pressOffset; // pointer position relative to the window's top-left
};
