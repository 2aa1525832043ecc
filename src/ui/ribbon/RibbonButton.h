#pragma once

#include "RibbonCommand.h"
#include "RibbonTypes.h"

#include <QAbstractButton>
#include <QPointer>

#include <array>

struct RibbonColors;

// The button of one command in a group or in the quick access toolbar. It follows the
// command (caption, picture, enabled, checked, visible) and a click triggers the command.
class RibbonButton : public QAbstractButton
{
    Q_OBJECT

public:
    RibbonButton(RibbonCommand* command, RibbonButtonStyle style, const RibbonColors& colors,
                 QWidget* parent);

    RibbonCommand* command() const { return m_command; }
    RibbonButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(RibbonButtonStyle style);

    // The size the button takes in a form; large buttons span the group's full height.
    QSize sizeForStyle(RibbonButtonStyle style) const;
    QSize sizeHint() const override { return sizeForStyle(m_style); }

    // Where the caption is drawn, in the button's coordinates; empty for a picture only.
    QRect captionRect() const;
    // Where a key tip badge goes, as RibbonKeyTipBadge::placeAt takes it: under a large
    // button's caption, left of a small button's caption, on a picture-only button. A badge
    // never hides a caption.
    QPoint keyTipPoint() const;
    Qt::Alignment keyTipAlignment() const;

Q_SIGNALS:
    // The caption, visibility or form changed: the owner lays out again.
    void geometryChanged();
    // A right-click on the button: the ribbon shows its menu for the command there.
    void contextMenuRequested(RibbonCommand* command, const QPoint& globalPos);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // The command owns the down state; a click only triggers it.
    void nextCheckState() override {}

private:
    int largeCaptionTop() const;
    void syncWithCommand();
    void activate();

    QPointer<RibbonCommand> m_command;
    RibbonButtonStyle m_style;
    const RibbonColors& m_colors;
    QString m_caption;
    bool m_visibleInCommand = true;
    // The size in each form, measured once per caption and font: a ribbon lays out every group
    // at every shrink level whenever one button changes, which measured the same captions
    // hundreds of times while the main window was built.
    mutable std::array<QSize, 3> m_sizeForStyle;
};
