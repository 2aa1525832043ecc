#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;
struct RibbonColors;
class RibbonCommand;
class RibbonMenuItem;

// The pop-up of the application button: large items down the left, a right-hand pane with
// a header, and a row of buttons along the bottom. Choosing an entry closes the menu and
// then triggers its command.
class RibbonApplicationMenu : public QWidget
{
    Q_OBJECT

public:
    // A pop-up of the parent's window; a click on the application button closes it.
    RibbonApplicationMenu(const RibbonColors& colors, QAbstractButton* applicationButton,
                          QWidget* parent);

    void addLargeItem(RibbonCommand* command);
    void setRightPaneHeader(const QString& header);
    QString rightPaneHeader() const { return m_header; }
    void addFooterButton(RibbonCommand* command);

    QList<RibbonCommand*> largeItems() const;
    QList<RibbonCommand*> footerButtons() const;
    // The entry that shows a command (tests click it).
    QAbstractButton* itemFor(const RibbonCommand* command) const;
    // The highlighted entry's command, which Enter chooses; null when none is.
    RibbonCommand* currentCommand() const;

    // Shows the menu with its top-left corner at a global position, kept on the screen.
    void popup(const QPoint& globalPos);

protected:
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    RibbonMenuItem* addItem(RibbonCommand* command, bool large);
    void activate(RibbonCommand* command);
    // The entries the keyboard can reach, in order: the large items, then the buttons.
    QList<RibbonMenuItem*> reachableItems() const;
    void setCurrentItem(RibbonMenuItem* item);
    void moveCurrent(int step);
    QRect rightPaneRect() const;

    const RibbonColors& m_colors;
    QAbstractButton* m_applicationButton;
    QString m_header;
    QWidget* m_left;
    QWidget* m_right;
    QVBoxLayout* m_leftLayout;
    QHBoxLayout* m_footerLayout;
    QList<RibbonMenuItem*> m_largeItems;
    QList<RibbonMenuItem*> m_footerItems;
    RibbonMenuItem* m_current = nullptr; // highlighted from the keyboard or the pointer
};
