#include "RibbonKeyTips.h"

#include "RibbonButton.h"
#include "RibbonCommand.h"
#include "RibbonKeyTipBadge.h"
#include "RibbonKeyTipHost.h"
#include "RibbonText.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Key tips are typed on the keyboard's A-Z and 0-9 keys only.
bool isTipChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString tipChars()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

// Tips that suit a caption, best first: its marked letter, its first letter, the first
// letters of its other words, then its first letter followed by each later one.
QStringList captionCandidates(const QString& caption, bool twoLettersOnly)
{
    const QString text = RibbonText::plain(caption).toUpper();
    QString letters;
    for (const QChar c : text) {
        if (isTipChar(c))
            letters += c;
    }
    QStringList out;
    if (!twoLettersOnly) {
        const QChar marked = RibbonText::mnemonic(caption).toUpper();
        if (isTipChar(marked))
            out << QString(marked);
        if (!letters.isEmpty())
            out << letters.left(1);
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
            if (isTipChar(word.at(0)))
                out << QString(word.at(0));
        }
    }
    // A caption without a typable letter borrows a fixed one to start its tips.
    const QString first = letters.isEmpty() ? QStringLiteral("Y") : letters.left(1);
    for (qsizetype i = 1; i < letters.size(); ++i)
        out << first + letters.at(i);
    for (const QChar c : tipChars())
        out << first + c;
    for (const QChar a : tipChars()) {
        for (const QChar b : tipChars())
            out << QString(a) + b;
    }
    return out;
}

bool clashes(const QString& tip, const QStringList& taken)
{
    for (const QString& other : taken) {
        if (other.startsWith(tip) || tip.startsWith(other))
            return true;
    }
    return false;
}

} // namespace

RibbonKeyTips::RibbonKeyTips(RibbonKeyTipHost& ribbon)
    : QObject(ribbon.keyTipWidget())
    , m_ribbon(ribbon)
    , m_ribbonWidget(ribbon.keyTipWidget())
{
    qApp->installEventFilter(this);
}

RibbonKeyTips::~RibbonKeyTips()
{
    clearBadges();
}

QStringList RibbonKeyTips::assign(const QStringList& fixedTips, const QStringList& captions)
{
    // Greedy first, preferring single letters; if single letters used up the prefixes that
    // later entries need, start again giving every free entry two letters.
    for (const bool twoLettersOnly : {false, true}) {
        QStringList result = fixedTips;
        QStringList taken;
        for (const QString& tip : fixedTips) {
            if (!tip.isEmpty())
                taken << tip;
        }
        bool complete = true;
        for (qsizetype i = 0; i < result.size(); ++i) {
            if (!result.at(i).isEmpty())
                continue;
            for (const QString& candidate : captionCandidates(captions.value(i), twoLettersOnly)) {
                if (!clashes(candidate, taken)) {
                    result[i] = candidate;
                    taken << candidate;
                    break;
                }
            }
            complete = complete && !result.at(i).isEmpty();
        }
        if (complete || twoLettersOnly)
            return result;
    }
    return fixedTips;
}

QList<RibbonKeyTips::Target> RibbonKeyTips::tabLevelTargets() const
{
    QList<Target> targets;
    const auto fromSpot = [](const RibbonKeyTipHost::Spot& spot) {
        Target t;
        t.anchor = spot.anchor;
        t.point = spot.point;
        t.alignment = spot.alignment;
        t.fixedTip = spot.fixedTip;
        t.caption = spot.caption;
        return t;
    };
    const RibbonKeyTipHost::Spot application = m_ribbon.applicationButtonSpot();
    if (application.anchor) {
        Target t = fromSpot(application);
        t.applicationButton = true;
        targets << t;
    }
    // The toolbar's buttons are numbered by place, whatever tips their commands carry on the
    // tabs, so they never clash with the tab letters.
    int number = 0;
    for (RibbonButton* button : m_ribbon.quickAccessButtons()) {
        if (!button->isVisible() || !button->command())
            continue;
        ++number;
        Target t;
        t.anchor = button;
        // On the picture: below it the badge would cover the tab captions.
        t.point = button->rect().center();
        t.fixedTip = number <= 9 ? QString::number(number) : QString();
        t.caption = button->command()->text();
        t.command = button->command();
        t.enabled = button->command()->isEnabled();
        targets << t;
    }
    const QList<RibbonKeyTipHost::Spot> tabs = m_ribbon.tabSpots();
    for (int i = 0; i < tabs.size(); ++i) {
        Target t = fromSpot(tabs.at(i));
        t.tab = i;
        targets << t;
    }
    return targets;
}

QList<RibbonKeyTips::Target> RibbonKeyTips::commandLevelTargets() const
{
    QList<Target> targets;
    for (RibbonButton* button : m_ribbon.currentTabButtons()) {
        if (!button->isVisible() || !button->command())
            continue;
        Target t;
        t.anchor = button;
        t.point = button->keyTipPoint();
        t.alignment = button->keyTipAlignment();
        t.fixedTip = button->command()->keyTip();
        t.caption = button->command()->text();
        t.command = button->command();
        t.enabled = button->command()->isEnabled();
        targets << t;
    }
    return targets;
}

void RibbonKeyTips::show()
{
    if (!m_ribbonWidget->isVisible())
        return;
    showTargets(Level::Tabs, tabLevelTargets());
}

void RibbonKeyTips::hide()
{
    m_level = Level::None;
    m_targets.clear();
    m_typed.clear();
    clearBadges();
}

void RibbonKeyTips::showTargets(Level level, QList<Target> targets)
{
    clearBadges();
    QStringList fixed, captions;
    for (const Target& t : targets) {
        fixed << t.fixedTip;
        captions << t.caption;
    }
    const QStringList tips = assign(fixed, captions);
    for (qsizetype i = 0; i < targets.size(); ++i)
        targets[i].tip = tips.at(i);
    m_targets = targets;
    m_level = level;
    m_typed.clear();
    refreshBadges();
}

void RibbonKeyTips::clearBadges()
{
    for (const QPointer<RibbonKeyTipBadge>& badge : std::as_const(m_badges))
        delete badge.data();
    m_badges.clear();
}

void RibbonKeyTips::refreshBadges()
{
    clearBadges();
    for (const Target& t : std::as_const(m_targets)) {
        if (!t.anchor || t.tip.isEmpty() || !t.tip.startsWith(m_typed))
            continue;
        QWidget* window = t.anchor->window();
        auto* badge = new RibbonKeyTipBadge(t.tip, t.enabled, m_ribbon.keyTipColors(), window);
        badge->setFont(m_ribbonWidget->font());
        badge->resize(badge->sizeHint());
        badge->placeAt(t.anchor->mapTo(window, t.point), t.alignment);
        badge->show();
        badge->raise();
        m_badges << badge;
    }
}

QString RibbonKeyTips::keyTipOf(const RibbonCommand* command) const
{
    for (const Target& t : m_targets) {
        if (command && t.command == command)
            return t.tip;
    }
    return {};
}

void RibbonKeyTips::type(QChar key)
{
    const QString typed = m_typed + key;
    for (const Target& t : std::as_const(m_targets)) {
        if (t.tip == typed) {
            if (t.enabled)
                activate(t);
            return;
        }
    }
    for (const Target& t : std::as_const(m_targets)) {
        if (t.tip.startsWith(typed)) {
            m_typed = typed;
            refreshBadges();
            return;
        }
    }
    // A key that leads nowhere is ignored, as desktop ribbons do.
}

void RibbonKeyTips::stepBack()
{
    if (m_level != Level::Commands) {
        hide();
        return;
    }
    // Back to the tabs' tips; a minimised ribbon folds its groups away again.
    hideGroupsPopup();
    showTargets(Level::Tabs, tabLevelTargets());
}

void RibbonKeyTips::activate(const Target& target)
{
    if (target.tab >= 0) {
        m_ribbon.openTab(target.tab);
        showTargets(Level::Commands, commandLevelTargets());
        return;
    }
    const Target chosen = target;
    hide();
    if (chosen.applicationButton) {
        m_ribbon.showApplicationMenu();
        return;
    }
    hideGroupsPopup();
    if (chosen.command)
        chosen.command->trigger();
}

bool RibbonKeyTips::concerns(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // A disabled window (a dialog of the program has it on hold) takes no keys, tips included,
    // even when the window manager hands it the keyboard.
    if (!m_ribbonWidget->isEnabled())
        return false;
    const QWidget* window = widget->window();
    return window == m_ribbonWidget->window() || window == m_ribbon.groupsPopup();
}

void RibbonKeyTips::hideGroupsPopup()
{
    QWidget* popup = m_ribbon.groupsPopup();
    if (popup && popup->isVisible())
        popup->hide();
}

bool RibbonKeyTips::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::WindowDeactivate:
        break;
    default:
        return false;
    }
    if (!concerns(watched))
        return false;

    if (event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::NonClientAreaMouseButtonPress) {
        m_altAlone = false;
        if (isShown())
            hide();
        return false;
    }
    if (event->type() == QEvent::WindowDeactivate) {
        // Opening the minimised ribbon's pop-up is not leaving the window.
        const QWidget* popup = m_ribbon.groupsPopup();
        if (isShown() && watched == m_ribbonWidget->window() && !(popup && popup->isVisible()))
            hide();
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    const bool modified =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    if (event->type() == QEvent::ShortcutOverride) {
        if (key->key() != Qt::Key_Alt)
            m_altAlone = false;
        if (!isShown() || key->key() == Qt::Key_Alt)
            return false;
        // While tips show, plain keys are tips, not shortcuts of the window; Alt+letter and
        // Ctrl+key go on to the window's shortcuts and end the tips.
        if (modified) {
            hide();
            return false;
        }
        event->accept();
        return true;
    }

    if (event->type() == QEvent::KeyRelease) {
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && m_altAlone) {
            m_altAlone = false;
            if (isShown())
                hide();
            else
                show();
            return true;
        }
        return false;
    }

    // KeyPress
    if (key->key() == Qt::Key_Alt) {
        if (!key->isAutoRepeat())
            m_altAlone = true;
        return false;
    }
    m_altAlone = false;
    if (!isShown())
        return false;
    if (modified) {
        // Alt+letter and Ctrl+key go on to the window's shortcuts.
        hide();
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        stepBack();
        return true;
    case Qt::Key_Backspace:
        if (!m_typed.isEmpty()) {
            m_typed.chop(1);
            refreshBadges();
        }
        return true;
    case Qt::Key_Shift:
        return true;
    default:
        break;
    }
    const int k = key->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        type(QChar(u'A' + (k - Qt::Key_A)));
        return true;
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        type(QChar(u'0' + (k - Qt::Key_0)));
        return true;
    }
    hide();
    return false;
}
