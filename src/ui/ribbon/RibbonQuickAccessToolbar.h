#pragma once

#include "RibbonCommand.h"

#include <QList>
#include <QWidget>

struct RibbonColors;
class RibbonButton;
class RibbonSystemButton;

// A row of picture-only buttons for the commands the user keeps at hand, ending in an
// arrow that opens the ribbon's menu. The ribbon places it and paints what lies behind it.
class RibbonQuickAccessToolbar : public QWidget
{
    Q_OBJECT

public:
    RibbonQuickAccessToolbar(const RibbonColors& colors, QWidget* parent);

    void addCommand(RibbonCommand* command);
    void removeCommand(RibbonCommand* command);
    bool contains(const RibbonCommand* command) const;
    QList<RibbonCommand*> commands() const;
    QList<RibbonButton*> buttons() const { return m_buttons; }
    RibbonButton* buttonFor(const RibbonCommand* command) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void sizeChanged();
    // A right-click on the bar or one of its buttons (command null for the bar), or a click
    // on its arrow: the owner shows its menu there.
    void contextMenuRequested(RibbonCommand* command, const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void placeButtons();

    const RibbonColors& m_colors;
    QList<RibbonButton*> m_buttons;
    RibbonSystemButton* m_customize;
};
