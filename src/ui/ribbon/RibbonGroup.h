#pragma once

#include "RibbonCommand.h"
#include "RibbonTypes.h"

#include <QList>
#include <QWidget>

struct RibbonColors;
class RibbonButton;

// A group of buttons on a tab, its caption drawn along the bottom (none when empty).
// Large buttons take a column each; small buttons stack three to a column.
//
// A group lays itself out at one of three shrink levels: 0 everything at full size, 1 the
// large buttons that may shrink to small have done so, 2 the buttons that may lose their
// caption show their picture only. The tab chooses the level of each group.
class RibbonGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LevelCount = 3;

    RibbonGroup(const QString& caption, const RibbonColors& colors, QWidget* parent);

    QString caption() const { return m_caption; }

    void addLargeButton(RibbonCommand* command,
                        RibbonShrink shrink = RibbonShrink::ToSmallThenIconOnly);
    void addSmallButton(RibbonCommand* command, RibbonShrink shrink = RibbonShrink::Never);
    void addSeparator();

    int widthAtLevel(int level) const;
    int level() const { return m_level; }
    void setLevel(int level);

    QList<RibbonButton*> buttons() const;
    RibbonButton* buttonFor(const RibbonCommand* command) const;

Q_SIGNALS:
    // The group's widths changed (a caption, a button shown or hidden): lay the tab out again.
    void layoutChanged();
    // A right-click on one of its buttons.
    void contextMenuRequested(RibbonCommand* command, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    struct Item
    {
        RibbonButton* button = nullptr; // none for a separator
        RibbonButtonStyle style = RibbonButtonStyle::Large;
        RibbonShrink shrink = RibbonShrink::Never;
    };
    struct Column
    {
        QList<int> items; // indexes into m_items
        bool separator = false;
        int width = 0;
    };

    void addButton(RibbonCommand* command, RibbonButtonStyle style, RibbonShrink shrink);
    RibbonButtonStyle styleAt(const Item& item, int level) const;
    QList<Column> columnsAt(int level) const;
    int contentWidth(const QList<Column>& columns) const;
    int captionWidth() const;
    void placeButtons();

    QString m_caption;
    // Measured once per font; -1 until then.
    mutable int m_captionWidth = -1;
    const RibbonColors& m_colors;
    QList<Item> m_items;
    QList<int> m_separatorX;
    int m_level = 0;
};
