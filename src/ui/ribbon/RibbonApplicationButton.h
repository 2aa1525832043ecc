#pragma once

#include <QAbstractButton>

struct RibbonColors;

// The round button at the ribbon's top-left corner that opens the application menu.
class RibbonApplicationButton : public QAbstractButton
{
    Q_OBJECT

public:
    RibbonApplicationButton(const RibbonColors& colors, QWidget* parent);

    QSize sizeHint() const override;
    QPoint keyTipAnchor() const { return {width() / 2, height() - 4}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const RibbonColors& m_colors;
};
