#pragma once

#include <QAbstractButton>

struct RibbonColors;

// A small glyph button of the ribbon's own: the help button, the caption strip's close
// button and the quick access toolbar's menu arrow.
class RibbonSystemButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Glyph
    {
        Help,
        Close,
        Customize
    };

    RibbonSystemButton(Glyph glyph, const RibbonColors& colors, QWidget* parent);

    // Rich text shown on hover; empty shows nothing.
    void setToolTipText(const QString& text) { m_tip = text; }
    QString toolTipText() const { return m_tip; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph;
    const RibbonColors& m_colors;
    QString m_tip;
};
