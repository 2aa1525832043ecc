/*
 * Paints a row of tab captions itself, with no widget per tab, and turns left clicks and
 * double-clicks on a tab into tabClicked and tabDoubleClicked for the ribbon. Tab positions are
 * computed again from the captions on each call to tabRect, starting after the leading space; the
 * trailing space, where the help button sits, is clipped from painting and from hit tests. Since
 * tabs are not widgets, a factory installed once gives the bar a tab-list interface whose children
 * are per-tab interfaces, made on first request, followed by the bar's child widgets;
 * setCurrentIndex reports selection changes to it.
 */
#include "RibbonTabBar.h"

#include "RibbonColors.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace RibbonMetrics;

namespace {

// One tab for assistive tools. The bar paints its tabs itself, so no widget stands for a tab.
class RibbonTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RibbonTabAccessible(RibbonTabBar* bar, int index)
        : m_bar(bar)
        , m_index(index)
    {}

    // Valid only while the bar exists and the index is still within its tab count.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // No object stands for a tab, so the window is found through the bar.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || type != QAccessible::Name)
            return {};
        // Only the name is given, taken from the tab's caption through RibbonText::plain.
        return RibbonText::plain(m_bar->tabText(m_index));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        // tabRect is in bar coordinates; assistive tools expect screen coordinates.
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        // Selected follows the current index alone, whether or not the tab is open.
        state.selected = m_index == m_bar->currentIndex();
        state.disabled = !m_bar->isEnabled();
        state.invisible = !m_bar->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other cast yields null.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The same as a click: the ribbon opens the tab, or its pop-up while minimised.
        if (isValid() && name == pressAction())
            emit m_bar->tabClicked(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<RibbonTabBar> m_bar;
    int m_index;
};

// The bar as a tab list: its tabs first, then its child widgets (the help button).
class RibbonTabBarAccessible : public QAccessibleWidget
{
public:
    explicit RibbonTabBarAccessible(RibbonTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}
    ~RibbonTabBarAccessible() override
    {
        // Interfaces registered in child() belong to the registry and are released here by id.
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Tabs come first, then the widget children: indexes 0 to count-1 are tabs and the rest are
    // widget children shifted by count.
    int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int tabs = bar()->count();
        if (index < 0)
            return nullptr;
        // Example: with 3 tabs, index 3 is the first widget child.
        if (index >= tabs)
            return QAccessibleWidget::child(index - tabs);
        // Each tab interface is made once and cached by index, so repeated queries return the same
        // interface and id.
        if (const auto known = m_tabs.constFind(index); known != m_tabs.cend())
            return QAccessible::accessibleInterface(*known);
        // Registering hands the interface to the registry and yields the id kept in m_tabs.
        auto* tab = new RibbonTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only tabs already asked for through child() are in the cache; anything else falls
        // through to the widget children.
        for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        // A widget child's index is moved past the tabs; not found stays -1.
        return index < 0 ? -1 : bar()->count() + index;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y arrive in screen coordinates.
        const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
        // The help button lies over the end of the row, where a long tab may run on.
        if (QWidget* widget = bar()->childAt(local))
            return QAccessible::queryAccessibleInterface(widget);
        const int index = bar()->tabAt(local);
        // A point on neither the help button nor a tab has no child.
        return index < 0 ? nullptr : child(index);
    }

private:
    RibbonTabBar* bar() const { return static_cast<RibbonTabBar*>(widget()); }

    // Mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface* tabBarAccessible(const QString& className, QObject* object)
{
    // Any other class gets null, so Qt goes on to its other factories.
    if (className == QLatin1String("RibbonTabBar") && object && object->isWidgetType())
        return new RibbonTabBarAccessible(static_cast<RibbonTabBar*>(object));
    return nullptr;
}

} // namespace

RibbonTabBar::RibbonTabBar(const RibbonColors& colors, QWidget* parent)
    : QWidget(parent)
    , m_colors(colors)
{
    // The static local installs the factory once per process, however many bars are built.
    static const bool accessibleTabs = [] {
        QAccessible::installFactory(tabBarAccessible);
        return true;
    }();
    Q_UNUSED(accessibleTabs);
    // Move events then arrive with no button held, which the hover look needs.
    setMouseTracking(true);
    setAccessibleName(tr("Ribbon Tabs"));
}

void RibbonTabBar::addTab(const QString& caption)
{
    m_captions.append(caption);
    // The first tab added becomes current.
    if (m_current < 0)
        m_current = 0;
    update();
}

void RibbonTabBar::setCurrentIndex(int index)
{
    m_current = index;
    update();
    // A negative index reports nothing; the child number equals the tab index, since tabs come
    // first among the children.
    if (QAccessible::isActive() && index >= 0) {
        QAccessibleEvent event(this, QAccessible::Selection);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

void RibbonTabBar::setCurrentTabOpen(bool open)
{
    m_currentOpen = open;
    update();
}

void RibbonTabBar::setLeadingSpace(int space)
{
    m_leading = space;
    update();
}

void RibbonTabBar::setTrailingSpace(int space)
{
    m_trailing = space;
    update();
}

QRect RibbonTabBar::tabRect(int index) const
{
    const QFontMetrics fm(font());
    // Each tab is its caption width plus 12 on each side. Example: leading 50 and caption widths
    // 40 and 30: tab 0 at x = 56, 64 wide; tab 1 at x = 122, 54 wide.
    int x = m_leading + FirstTabLeft;
    for (int i = 0; i < m_captions.size(); ++i) {
        const int w = RibbonText::width(m_captions.at(i), fm) + 2 * TabPadding;
        if (i == index)
            return QRect(x, 3, w, height() - 3);
        x += w + TabSpacing;
    }
    // An index out of range gives an empty rect.
    return {};
}

int RibbonTabBar::tabAt(const QPoint& pos) const
{
    // The trailing space never hits a tab, even where a long tab runs under the help button.
    if (pos.x() >= width() - m_trailing)
        return -1;
    for (int i = 0; i < m_captions.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void RibbonTabBar::mousePressEvent(QMouseEvent* e)
{
    const int index = tabAt(e->position().toPoint());
    // Other buttons, and presses beside the tabs, are ignored so they pass on to the parent.
    if (e->button() == Qt::LeftButton && index >= 0)
        emit tabClicked(index);
    else
        e->ignore();
}

void RibbonTabBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int index = tabAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index >= 0)
        emit tabDoubleClicked(index);
    else
        e->ignore();
}

void RibbonTabBar::mouseMoveEvent(QMouseEvent* e)
{
    const int hover = tabAt(e->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    // Ignored so the parent sees the move as well.
    e->ignore();
}

void RibbonTabBar::leaveEvent(QEvent*)
{
    // Without this a tab would stay hovered after the pointer leaves the bar.
    m_hover = -1;
    update();
}

void RibbonTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_colors;
    const int r = CornerRadius;
    // Clips off the trailing space; std::max keeps the width from going negative when that space
    // exceeds the bar.
    p.setClipRect(0, 0, std::max(0, width() - m_trailing), height());
    for (int i = 0; i < m_captions.size(); ++i) {
        // Inset on the sides and top only, so the outline runs down to the panel below.
        const QRectF tab = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, 0);
        const bool open = i == m_current && m_currentOpen;
        // Only the open tab, current while the ribbon shows its panel, and the hovered tab get a
        // shape; the rest show only text.
        if (open || i == m_hover) {
            // A tab with rounded top corners, open at the bottom where it meets the panel.
            QPainterPath path;
            path.moveTo(tab.bottomLeft());
            path.lineTo(tab.left(), tab.top() + r);
            path.quadTo(tab.topLeft(), QPointF(tab.left() + r, tab.top()));
            path.lineTo(tab.right() - r, tab.top());
            path.quadTo(tab.topRight(), QPointF(tab.right(), tab.top() + r));
            path.lineTo(tab.bottomRight());
            if (open) {
                p.setPen(c.panelBorder);
                // Both stops are panelTop, so the open tab is a flat fill that merges with the
                // panel.
                p.setBrush(RibbonPaint::vertical(tab, c.panelTop, c.panelTop));
            } else {
                p.setPen(c.tabHoverBorder);
                p.setBrush(RibbonPaint::vertical(tab, c.tabHoverTop, c.tabAreaBottom));
            }
            p.drawPath(path);
        }
        p.setPen(open ? c.buttonText : c.tabText);
        // Mnemonic underlines are not drawn.
        p.drawText(tabRect(i), Qt::AlignCenter | Qt::TextHideMnemonic, m_captions.at(i));
    }
}
