#pragma once

#include <QAbstractButton>

class Ribbon;

// The round button at the ribbon's top-left corner that opens the application menu.
class RibbonApplicationButton : public QAbstractButton
{
    Q_OBJECT

public:
    RibbonApplicationButton(Ribbon* ribbon, QWidget* parent);

    QSize sizeHint() const override;
    QPoint keyTipAnchor() const { return {width() / 2, height() - 4}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Ribbon* m_ribbon;
};
