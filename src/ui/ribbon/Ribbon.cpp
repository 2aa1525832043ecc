#include "Ribbon.h"

#include "RibbonApplicationButton.h"
#include "RibbonButton.h"
#include "RibbonCaptionBar.h"
#include "RibbonFrameOverlay.h"
#include "RibbonKeyTips.h"
#include "RibbonMetrics.h"
#include "RibbonModalOwner.h"
#include "RibbonPaint.h"
#include "RibbonPanelPopup.h"
#include "RibbonQuickAccessToolbar.h"
#include "RibbonSystemButton.h"
#include "RibbonTabBar.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleHints>

using namespace RibbonMetrics;

namespace {

// Changing a window's flags hides it; bring it back where it was.
void setWindowFlagsKeepingPlace(QWidget* window, Qt::WindowFlags flags)
{
    if (window->windowFlags() == flags)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlags(flags);
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

} // namespace

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent)
    , m_captionBar(new RibbonCaptionBar(m_colors, this))
    , m_tabBar(new RibbonTabBar(m_colors, this))
    , m_applicationButton(new RibbonApplicationButton(m_colors, this))
    , m_menu(new RibbonApplicationMenu(m_colors, m_applicationButton, this))
    , m_helpButton(new RibbonSystemButton(RibbonSystemButton::Glyph::Help, m_colors, m_tabBar))
    , m_toolbar(new RibbonQuickAccessToolbar(m_colors, this))
    , m_panelPopup(new RibbonPanelPopup(m_colors, this))
    , m_keyTips(new RibbonKeyTips(*this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_captionBar->setObjectName(QStringLiteral("ribbonCaptionBar"));
    m_tabBar->setObjectName(QStringLiteral("ribbonTabBar"));
    m_applicationButton->setObjectName(QStringLiteral("ribbonApplicationButton"));
    m_menu->setObjectName(QStringLiteral("ribbonApplicationMenu"));
    m_helpButton->setObjectName(QStringLiteral("ribbonHelpButton"));
    m_toolbar->setObjectName(QStringLiteral("ribbonQuickAccessToolbar"));
    setAccessibleName(tr("Ribbon"));
    m_helpButton->setAccessibleName(tr("Help"));

    connect(m_applicationButton, &QAbstractButton::clicked, this, &Ribbon::showApplicationMenu);
    connect(m_helpButton, &QAbstractButton::clicked, this, &Ribbon::helpButtonClicked);
    connect(m_tabBar, &RibbonTabBar::tabClicked, this, &Ribbon::onTabClicked);
    connect(m_tabBar, &RibbonTabBar::tabDoubleClicked, this, [this] {
        if (std::exchange(m_restoredBySecondClick, false))
            return; // the double click that restoreOnSecondClick() has already answered
        setMinimized(!m_minimized);
    });
    connect(m_toolbar, &RibbonQuickAccessToolbar::sizeChanged, this, &Ribbon::placeChildren);
    connect(m_toolbar, &RibbonQuickAccessToolbar::contextMenuRequested, this,
            &Ribbon::popupContextMenu);
    connect(m_panelPopup, &RibbonPanelPopup::closed, this, &Ribbon::takeBackTab);
    // The second click of a double click on a tab of the minimised ribbon lands on the pop-up
    // that the first click opened; it restores the ribbon and must not open the pop-up again.
    m_panelPopup->setOutsidePressFilter(
        [this](const QPoint& globalPos) { return restoreOnSecondClick(globalPos); });

    attachToWindow();
    updateLayout();
}

Ribbon::~Ribbon()
{
    // While QWidget deletes the children (commands included), the key tip filter and the
    // children's signals would otherwise reach a half-destroyed ribbon.
    delete m_keyTips;
    m_keyTips = nullptr;
    if (m_frameHost)
        RibbonModalOwner::release();
    for (QObject* sender : std::initializer_list<QObject*>{m_panelPopup, m_toolbar, m_tabBar,
                                                           m_applicationButton, m_helpButton})
        sender->disconnect(this);
    delete m_contextMenu;
    delete m_frame;
}

RibbonTab* Ribbon::addTab(const QString& caption, const QString& keyTip)
{
    auto* tab = new RibbonTab(caption, keyTip, m_colors, this);
    connect(tab, &RibbonTab::contextMenuRequested, this, &Ribbon::popupContextMenu);
    m_tabs.append(tab);
    m_tabBar->addTab(caption);
    if (m_current < 0) {
        m_current = 0;
        m_tabBar->setCurrentIndex(0);
    }
    placeChildren();
    return tab;
}

void Ribbon::setCurrentTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    if (m_panelPopup->isVisible() && index != m_current)
        m_panelPopup->hide();
    if (index == m_current)
        return;
    m_current = index;
    m_tabBar->setCurrentIndex(index);
    placeChildren();
    emit currentTabChanged(index);
}

void Ribbon::onTabClicked(int index)
{
    m_restoredBySecondClick = false;
    setCurrentTab(index);
    if (m_minimized) {
        showPanelPopup();
        m_popupOpenedByClick.start();
    }
}

bool Ribbon::restoreOnSecondClick(const QPoint& globalPos)
{
    const int tab = m_tabBar->tabAt(m_tabBar->mapFromGlobal(globalPos));
    if (!m_minimized || tab < 0 || tab != m_current || !m_popupOpenedByClick.isValid() ||
        m_popupOpenedByClick.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval())
        return false;
    m_popupOpenedByClick.invalidate();
    // Qt may still deliver the double click itself to the tab bar: it must not minimise again.
    m_restoredBySecondClick = true;
    setMinimized(false);
    return true;
}

void Ribbon::showPanelPopup()
{
    if (m_current < 0 || m_panelPopup->isVisible())
        return;
    const Layout l = computeLayout(width());
    const QFontMetrics fm(font());
    const QPoint topLeft = mapToGlobal(QPoint(0, l.tabRow.bottom() + 1));
    m_tabBar->setCurrentTabOpen(true);
    m_panelPopup->showTab(m_tabs.at(m_current), QRect(topLeft, QSize(width(), panelHeight(fm))));
}

void Ribbon::takeBackTab(RibbonTab* tab)
{
    tab->setParent(this);
    m_tabBar->setCurrentTabOpen(!m_minimized);
    placeChildren();
}

void Ribbon::setApplicationButtonIcon(const QIcon& icon)
{
    m_applicationButton->setIcon(icon);
}

QAbstractButton* Ribbon::applicationButton()
{
    return m_applicationButton;
}

void Ribbon::setApplicationButtonKeyTip(const QString& keyTip)
{
    m_applicationKeyTip = keyTip.trimmed().toUpper();
}

void Ribbon::showApplicationMenu()
{
    if (!applicationButtonShown())
        return;
    hideKeyTips();
    m_menu->popup(mapToGlobal(QPoint(0, m_applicationButton->geometry().bottom() + 1)));
}

QAbstractButton* Ribbon::helpButton()
{
    return m_helpButton;
}

void Ribbon::setHelpButtonScreenTip(const RibbonScreenTip& tip)
{
    m_helpTip = tip;
    m_helpButton->setToolTipText(tip.isEmpty() ? QString() : tip.toHtml());
    // The button shows a glyph only: its screen tip is what it is called.
    m_helpButton->setAccessibleName(tip.header.isEmpty() ? tr("Help") : tip.header);
    m_helpButton->setAccessibleDescription(tip.description);
}

void Ribbon::setColors(const RibbonColors& colors)
{
    m_colors = colors;
    update();
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        child->update();
    if (m_frame)
        m_frame->update();
}

void Ribbon::setSupportNonClientDrawing(bool on)
{
    if (m_nonClient == on)
        return;
    m_nonClient = on;
    applyFrameMode();
    updateLayout();
}

void Ribbon::setApplicationButtonVisible(bool visible)
{
    if (m_applicationButtonVisible == visible)
        return;
    m_applicationButtonVisible = visible;
    updateLayout();
}

void Ribbon::setQuickAccessToolbarVisible(bool visible)
{
    if (m_toolbarVisible == visible)
        return;
    m_toolbarVisible = visible;
    updateLayout();
}

void Ribbon::setQuickAccessToolbarPosition(QuickAccessToolbarPosition position)
{
    if (m_toolbarPosition == position)
        return;
    m_toolbarPosition = position;
    updateLayout();
    emit quickAccessToolbarPositionChanged(position);
}

QList<RibbonCommand*> Ribbon::quickAccessToolbarCommands() const
{
    return m_toolbar->commands();
}

void Ribbon::addToQuickAccessToolbar(RibbonCommand* command)
{
    m_toolbar->addCommand(command);
}

void Ribbon::removeFromQuickAccessToolbar(RibbonCommand* command)
{
    m_toolbar->removeCommand(command);
}

void Ribbon::setMinimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    m_minimized = minimized;
    if (m_panelPopup->isVisible())
        m_panelPopup->hide();
    m_tabBar->setCurrentTabOpen(!minimized);
    updateLayout();
    emit minimizedChanged(minimized);
}

void Ribbon::showKeyTips()
{
    m_keyTips->show();
}

void Ribbon::hideKeyTips()
{
    if (m_keyTips)
        m_keyTips->hide();
}

bool Ribbon::keyTipsShown() const
{
    return m_keyTips->isShown();
}

QString Ribbon::keyTipOf(RibbonCommand* command) const
{
    return m_keyTips->keyTipOf(command);
}

QAbstractButton* Ribbon::buttonFor(RibbonCommand* command) const
{
    for (const RibbonTab* tab : m_tabs) {
        for (const RibbonGroup* group : tab->groups()) {
            if (RibbonButton* button = group->buttonFor(command))
                return button;
        }
    }
    return nullptr;
}

QAbstractButton* Ribbon::quickAccessToolbarButtonFor(RibbonCommand* command) const
{
    return m_toolbar->buttonFor(command);
}

QMenu* Ribbon::contextMenuFor(RibbonCommand* command)
{
    if (m_contextMenu)
        m_contextMenu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ribbonContextMenu"));
    QPointer<RibbonCommand> target = command;
    if (command) {
        if (m_toolbar->contains(command)) {
            menu->addAction(tr("&Remove from Quick Access Toolbar"), this, [this, target] {
                if (target)
                    removeFromQuickAccessToolbar(target);
            });
        } else {
            menu->addAction(tr("&Add to Quick Access Toolbar"), this, [this, target] {
                if (target)
                    addToQuickAccessToolbar(target);
            });
        }
        menu->addSeparator();
    }
    if (m_toolbarPosition == QuickAccessToolbarPosition::AboveRibbon) {
        menu->addAction(tr("&Show Quick Access Toolbar Below the Ribbon"), this, [this] {
            setQuickAccessToolbarPosition(QuickAccessToolbarPosition::BelowRibbon);
        });
    } else {
        menu->addAction(tr("&Show Quick Access Toolbar Above the Ribbon"), this, [this] {
            setQuickAccessToolbarPosition(QuickAccessToolbarPosition::AboveRibbon);
        });
    }
    menu->addSeparator();
    QAction* minimize = menu->addAction(tr("Mi&nimize the Ribbon"));
    minimize->setCheckable(true);
    minimize->setChecked(m_minimized);
    connect(minimize, &QAction::triggered, this, &Ribbon::setMinimized);
    connect(menu, &QMenu::aboutToHide, this, &Ribbon::dropStaleHover);
    m_contextMenu = menu;
    return menu;
}

void Ribbon::dropStaleHover()
{
    // A pop-up menu takes the pointer without telling the button under it that the pointer
    // left, so the button would stay lit after the menu closed somewhere else.
    const QPoint pointer = QCursor::pos();
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(pointer))) {
            button->setAttribute(Qt::WA_UnderMouse, false);
            button->update();
        }
    }
}

void Ribbon::contextMenuEvent(QContextMenuEvent* e)
{
    popupContextMenu(nullptr, e->globalPos());
}

void Ribbon::popupContextMenu(RibbonCommand* command, const QPoint& globalPos)
{
    contextMenuFor(command)->popup(globalPos);
}

RibbonKeyTipHost::Spot Ribbon::applicationButtonSpot() const
{
    if (!applicationButtonShown())
        return {};
    Spot spot;
    spot.anchor = m_applicationButton;
    spot.point = m_applicationButton->keyTipAnchor();
    spot.fixedTip = m_applicationKeyTip;
    spot.caption = QStringLiteral("F");
    return spot;
}

QList<RibbonButton*> Ribbon::quickAccessButtons() const
{
    return m_toolbarVisible ? m_toolbar->buttons() : QList<RibbonButton*>();
}

QList<RibbonKeyTipHost::Spot> Ribbon::tabSpots() const
{
    QList<Spot> spots;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRect tab = m_tabBar->tabRect(i);
        Spot spot;
        spot.anchor = m_tabBar;
        // Hanging from the tab's bottom edge, under its caption.
        spot.point = QPoint(tab.center().x(), tab.bottom() - 1);
        spot.alignment = Qt::AlignTop | Qt::AlignHCenter;
        spot.fixedTip = m_tabs.at(i)->keyTip();
        spot.caption = m_tabs.at(i)->caption();
        spots << spot;
    }
    return spots;
}

QList<RibbonButton*> Ribbon::currentTabButtons() const
{
    return m_current < 0 ? QList<RibbonButton*>() : m_tabs.at(m_current)->buttons();
}

QWidget* Ribbon::groupsPopup() const
{
    return m_panelPopup;
}

void Ribbon::openTab(int index)
{
    setCurrentTab(index);
    if (m_minimized)
        showPanelPopup();
}

bool Ribbon::applicationButtonShown() const
{
    return m_nonClient && m_applicationButtonVisible;
}

bool Ribbon::panelShown() const
{
    return !m_minimized && !m_tabs.isEmpty();
}

Ribbon::Layout Ribbon::computeLayout(int width) const
{
    const QFontMetrics fm(font());
    const bool toolbarAbove =
        m_toolbarVisible && m_toolbarPosition == QuickAccessToolbarPosition::AboveRibbon;
    const bool toolbarBelow =
        m_toolbarVisible && m_toolbarPosition == QuickAccessToolbarPosition::BelowRibbon;
    Layout l;
    int y = 0;
    if (m_nonClient) {
        l.caption = QRect(0, 0, width, captionStripHeight(fm));
        y = l.caption.height();
    } else if (toolbarAbove) {
        l.toolbarRow = QRect(0, 0, width, ToolbarRowHeight);
        y = l.toolbarRow.height();
    }
    l.tabRow = QRect(0, y, width, tabRowHeight(fm));
    y += l.tabRow.height();
    if (!m_minimized) {
        l.panel = QRect(0, y, width, panelHeight(fm));
        y += l.panel.height();
    }
    if (toolbarBelow) {
        l.toolbarBar = QRect(0, y, width, ToolbarBarHeight);
        y += l.toolbarBar.height();
    }
    l.height = y;

    if (applicationButtonShown()) {
        const int size = ApplicationButtonSize;
        const int top = std::max(1, (l.caption.height() + l.tabRow.height() - size) / 2);
        l.applicationButton = QRect(ApplicationButtonLeft, top, size, size);
    }
    const QSize toolbar = m_toolbar->sizeHint();
    if (toolbarAbove && m_nonClient) {
        const int left =
            l.applicationButton.isValid() ? l.applicationButton.right() + 7 : FirstTabLeft;
        l.toolbar = QRect(QPoint(left, (l.caption.height() - toolbar.height()) / 2), toolbar);
    } else if (toolbarAbove) {
        l.toolbar = QRect(QPoint(4, (l.toolbarRow.height() - toolbar.height()) / 2), toolbar);
    } else if (toolbarBelow) {
        l.toolbar = QRect(
            QPoint(4, l.toolbarBar.top() + 1 + (l.toolbarBar.height() - 1 - toolbar.height()) / 2),
            toolbar);
    }
    return l;
}

void Ribbon::updateLayout()
{
    const int h = computeLayout(width()).height;
    if (minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
    placeChildren();
}

void Ribbon::placeChildren()
{
    const Layout l = computeLayout(width());
    const QFontMetrics fm(font());

    m_captionBar->setVisible(m_nonClient);
    m_captionBar->setGeometry(l.caption);
    int titleLeft = l.applicationButton.isValid() ? l.applicationButton.right() : 0;
    if (l.toolbar.isValid() && l.caption.contains(l.toolbar.center()))
        titleLeft = l.toolbar.right();
    m_captionBar->setTitleLeft(titleLeft);

    m_tabBar->setGeometry(l.tabRow);
    m_tabBar->setLeadingSpace(l.applicationButton.isValid() ? l.applicationButton.right() + 1 : 0);
    m_tabBar->setTrailingSpace(HelpButtonSize + 10);
    m_helpButton->setGeometry(l.tabRow.width() - HelpButtonSize - 6,
                              (l.tabRow.height() - HelpButtonSize) / 2 + 1, HelpButtonSize,
                              HelpButtonSize);

    // Hidden tabs keep the panel's size, so their shrinking is ready when they are shown.
    const QRect panel(0, l.tabRow.bottom() + 1, width(), panelHeight(fm));
    for (int i = 0; i < m_tabs.size(); ++i) {
        RibbonTab* tab = m_tabs.at(i);
        if (tab->parentWidget() != this)
            continue; // lent to the pop-up
        tab->setGeometry(panel);
        tab->setVisible(i == m_current && panelShown());
    }

    m_applicationButton->setVisible(l.applicationButton.isValid());
    m_applicationButton->setGeometry(l.applicationButton);
    m_applicationButton->raise();
    m_toolbar->setVisible(m_toolbarVisible);
    m_toolbar->setGeometry(l.toolbar);
    m_toolbar->raise();
    update();
}

QSize Ribbon::sizeHint() const
{
    const int w = m_current >= 0 ? m_tabs.at(m_current)->fullWidth() : 400;
    return {w, computeLayout(w).height};
}

QSize Ribbon::minimumSizeHint() const
{
    return {100, computeLayout(100).height};
}

void Ribbon::resizeEvent(QResizeEvent*)
{
    placeChildren();
    emit resized();
}

bool Ribbon::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        attachToWindow();
        break;
    case QEvent::FontChange:
        updateLayout();
        break;
    case QEvent::Hide:
        hideKeyTips();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void Ribbon::attachToWindow()
{
    QWidget* w = window();
    if (w == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    w->installEventFilter(this);
    if (m_nonClient)
        applyFrameMode();
}

bool Ribbon::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window) {
        switch (e->type()) {
        case QEvent::WindowTitleChange:
            m_captionBar->update();
            break;
        case QEvent::Resize:
        case QEvent::Show:
            if (m_frame)
                m_frame->follow();
            break;
        case QEvent::ChildAdded:
            // A child added later would cover the frame; lift the frame once it is in place.
            if (m_frame && static_cast<QChildEvent*>(e)->child() != m_frame)
                QMetaObject::invokeMethod(m_frame, &RibbonFrameOverlay::follow,
                                          Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void Ribbon::applyFrameMode()
{
    // A ribbon that is a window of its own has no host frame to replace.
    QWidget* host = window() == this ? nullptr : window();
    if (m_frameHost && (m_frameHost != host || !m_nonClient)) {
        delete m_frame;
        setWindowFlagsKeepingPlace(m_frameHost, m_hostFlags);
        m_frameHost = nullptr;
        RibbonModalOwner::release();
    }
    if (!m_nonClient || !host)
        return;
    if (!m_frameHost) {
        m_frameHost = host;
        m_hostFlags = host->windowFlags();
        RibbonModalOwner::hold();
    }
    // Qt drops the frameless hint while any caption button is asked for, so those go.
    const Qt::WindowFlags decoration = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                                       Qt::WindowShadeButtonHint;
    setWindowFlagsKeepingPlace(host, (m_hostFlags & ~decoration) | Qt::FramelessWindowHint);
    if (!m_frame)
        m_frame = new RibbonFrameOverlay(m_colors, host);
    m_frame->follow();
    m_frame->show();
}

void Ribbon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Layout l = computeLayout(width());
    const RibbonColors& c = m_colors;

    const QRect top = l.toolbarRow.isValid() ? l.toolbarRow.united(l.tabRow) : l.tabRow;
    p.fillRect(top, RibbonPaint::vertical(top, c.tabAreaTop, c.tabAreaBottom));

    if (l.panel.isValid()) {
        p.fillRect(l.panel, RibbonPaint::vertical(l.panel, c.panelTop, c.panelBottom));
        p.setPen(c.panelBorder);
        // The open tab joins the panel: the panel's top line stops under it.
        const QRect open =
            m_current >= 0 ? m_tabBar->tabRect(m_current).translated(m_tabBar->pos()) : QRect();
        const int y = l.panel.top();
        if (open.isValid()) {
            p.drawLine(0, y, open.left(), y);
            p.drawLine(open.right(), y, width() - 1, y);
        } else {
            p.drawLine(0, y, width() - 1, y);
        }
        p.drawLine(0, l.panel.bottom(), width() - 1, l.panel.bottom());
    } else {
        p.setPen(c.panelBorder);
        p.drawLine(0, l.tabRow.bottom(), width() - 1, l.tabRow.bottom());
    }

    if (l.toolbarBar.isValid()) {
        p.fillRect(l.toolbarBar,
                   RibbonPaint::vertical(l.toolbarBar, c.toolbarTop, c.toolbarBottom));
        p.setPen(c.panelBorder);
        p.drawLine(0, l.toolbarBar.bottom(), width() - 1, l.toolbarBar.bottom());
    }
}
