#include "RibbonTab.h"

#include "RibbonGroup.h"
#include "RibbonMetrics.h"

#include <QEvent>

using namespace RibbonMetrics;

RibbonTab::RibbonTab(const QString& caption, const QString& keyTip, const RibbonColors& colors,
                     QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_keyTip(keyTip.trimmed().toUpper())
    , m_colors(colors)
{
    setAccessibleName(caption);
}

RibbonGroup* RibbonTab::addGroup(const QString& caption)
{
    auto* group = new RibbonGroup(caption, m_colors, this);
    connect(group, &RibbonGroup::contextMenuRequested, this, &RibbonTab::contextMenuRequested);
    m_groups.append(group);
    connect(group, &RibbonGroup::layoutChanged, this, &RibbonTab::layoutGroups);
    group->show();
    layoutGroups();
    return group;
}

QList<RibbonButton*> RibbonTab::buttons() const
{
    QList<RibbonButton*> list;
    for (const RibbonGroup* group : m_groups)
        list += group->buttons();
    return list;
}

int RibbonTab::fullWidth() const
{
    int w = 2 * PanelMargin;
    for (const RibbonGroup* group : m_groups)
        w += group->widthAtLevel(0);
    if (m_groups.size() > 1)
        w += GroupSpacing * int(m_groups.size() - 1);
    return w;
}

void RibbonTab::resizeEvent(QResizeEvent*)
{
    layoutGroups();
}

void RibbonTab::changeEvent(QEvent* e)
{
    // The groups' height follows the font; the groups may have been laid out before it came.
    if (e->type() == QEvent::FontChange)
        layoutGroups();
    QWidget::changeEvent(e);
}

void RibbonTab::layoutGroups()
{
    const int available = width() - 2 * PanelMargin;
    const int n = int(m_groups.size());
    QList<int> levels(n, 0);
    QList<int> widths(n);
    int total = 0;
    for (int i = 0; i < n; ++i) {
        widths[i] = m_groups.at(i)->widthAtLevel(0);
        total += widths.at(i) + (i > 0 ? GroupSpacing : 0);
    }
    // One round per shrink level, each round from the rightmost group to the leftmost,
    // stopping as soon as everything fits. A level that saves nothing is skipped: a lone
    // large button turned small is wider, not narrower.
    for (int level = 1; level < RibbonGroup::LevelCount && total > available; ++level) {
        for (int i = n - 1; i >= 0 && total > available; --i) {
            const int w = m_groups.at(i)->widthAtLevel(level);
            if (w >= widths.at(i))
                continue;
            total += w - widths.at(i);
            widths[i] = w;
            levels[i] = level;
        }
    }

    const int h = groupHeight(QFontMetrics(font()));
    int x = PanelMargin;
    for (int i = 0; i < n; ++i) {
        RibbonGroup* group = m_groups.at(i);
        group->setLevel(levels.at(i));
        group->setGeometry(x, PanelMargin, widths.at(i), h);
        x += widths.at(i) + GroupSpacing;
    }
}
