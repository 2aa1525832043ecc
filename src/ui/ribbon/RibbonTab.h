#pragma once

#include "RibbonCommand.h"

#include <QList>
#include <QWidget>

struct RibbonColors;
class RibbonButton;
class RibbonGroup;

// The groups of one tab, left to right. When the tab is narrower than its groups need, it
// shrinks them: first large buttons to small, group by group from the right, then buttons
// to picture only, again from the right. Widening undoes it in the reverse order.
class RibbonTab : public QWidget
{
    Q_OBJECT

public:
    RibbonTab(const QString& caption, const QString& keyTip, const RibbonColors& colors,
              QWidget* parent);

    QString caption() const { return m_caption; }
    QString keyTip() const { return m_keyTip; }

    RibbonGroup* addGroup(const QString& caption);
    QList<RibbonGroup*> groups() const { return m_groups; }
    QList<RibbonButton*> buttons() const;

    // The width the groups need without shrinking.
    int fullWidth() const;

Q_SIGNALS:
    // A right-click on a button of one of its groups.
    void contextMenuRequested(RibbonCommand* command, const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutGroups();

    QString m_caption;
    QString m_keyTip;
    const RibbonColors& m_colors;
    QList<RibbonGroup*> m_groups;
};
