#pragma once

#include <QList>
#include <QWidget>

class Ribbon;
class RibbonButton;
class RibbonCommand;
class RibbonSystemButton;

// A row of picture-only buttons for the commands the user keeps at hand, ending in an
// arrow that opens the ribbon's menu. The ribbon places it and paints what lies behind it.
class RibbonQuickAccessToolbar : public QWidget
{
    Q_OBJECT

public:
    RibbonQuickAccessToolbar(Ribbon* ribbon, QWidget* parent);

    void addCommand(RibbonCommand* command);
    void removeCommand(RibbonCommand* command);
    bool contains(const RibbonCommand* command) const;
    QList<RibbonCommand*> commands() const;
    QList<RibbonButton*> buttons() const { return m_buttons; }
    RibbonButton* buttonFor(const RibbonCommand* command) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void sizeChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void placeButtons();

    Ribbon* m_ribbon;
    QList<RibbonButton*> m_buttons;
    RibbonSystemButton* m_customize;
};
