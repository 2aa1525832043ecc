#include "Skins.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTableView>
#include <QWidget>

namespace {

// The skin's style sheets, one per kind of widget, with $role standing for a colour of the
// scheme's skin. A declaration whose colour the scheme leaves unset is left out. "$fields X"
// reads as X within each skinned dialog, "$dialogs X" as X within each but the upgrade
// window, whose white ground suits the default dark text.
// dialog
const char* const dialogSheet = R"($dialogs QLabel {
    color: $dialogText;
}

$fields QLineEdit {
    color: $fieldText;
    background: $fieldGround;
    border: 1px solid $fieldBorder;
    border-radius: 2px;
    padding: 0px 3px;
    selection-color: $selectionText;
    selection-background-color: $selection;
}
$fields QLineEdit:focus {
    border-color: $focus;
}
$fields QLineEdit:read-only {
    color: $readOnlyText;
    background: $readOnlyGround;
}

$fields QPushButton, $fields QToolButton {
    color: $buttonText;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 $buttonTop, stop: 0.5 $buttonMiddle, stop: 1 $buttonBottom);
    border: 1px solid $buttonBorder;
    border-radius: 3px;
    padding: 2px 10px;
}
$fields QToolButton {
    padding: 0px 4px;
}
$fields QPushButton:default {
    border-color: $defaultBorder;
}
$fields QPushButton:focus {
    border: 2px solid $focus;
    padding: 1px 9px;
}
$fields QToolButton:focus {
    border: 2px solid $focus;
    padding: 0px 3px;
}
$fields QPushButton:hover, $fields QToolButton:hover {
    color: $hoverText;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 $hoverTop, stop: 0.5 $hoverMiddle, stop: 1 $hoverBottom);
    border-color: $hoverBorder;
}
$fields QPushButton:pressed, $fields QToolButton:pressed {
    color: $pressedText;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 $pressedTop, stop: 1 $pressedBottom);
    border-color: $pressedBorder;
}
$fields QPushButton:disabled, $fields QToolButton:disabled {
    color: $disabledText;
    background: $disabledGround;
    border-color: $disabledBorder;
}

$dialogs QGroupBox {
    color: $groupText;
}
$fields QGroupBox {
    color: $upgradeGroupText;
    border: 1px solid $groupBorder;
    border-radius: 4px;
    margin-top: 9px;
    padding-top: 4px;
}
$fields QGroupBox::title {
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 3px;
}

$fields QProgressBar {
    color: $fieldText;
    background: $fieldGround;
    border: 1px solid $fieldBorder;
    border-radius: 3px;
    text-align: center;
}
$fields QProgressBar::chunk {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $chunkTop, stop: 1 $chunkBottom);
    border-radius: 2px;
})";

// grid
const char* const gridSheet = R"(QTableView#cxGrid1 {
    color: $gridText;
    background: $gridGround;
    alternate-background-color: $gridAlternate;
    gridline-color: $gridLines;
    border: 1px solid $gridBorder;
    selection-color: $gridSelectionText;
    selection-background-color: $gridSelection;
}
QTableView#cxGrid1 QHeaderView {
    background: $headerGround;
}
QTableView#cxGrid1 QHeaderView::section, QTableView#cxGrid1 QTableCornerButton::section {
    color: $sectionText;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $sectionTop, stop: 1 $sectionBottom);
    border: none;
    border-right: 1px solid $sectionLine;
    border-bottom: 1px solid $gridBorder;
    padding: 3px 6px;
}
QTableView#cxGrid1 QHeaderView::section:hover {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $sectionHoverTop, stop: 1 $sectionHoverBottom);
})";

// status
const char* const statusSheet = R"(QStatusBar#dxStatusBar {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $statusTop, stop: 1 $statusBottom);
    border-top: 1px solid $statusLine;
}
QStatusBar#dxStatusBar::item {
    border: none;
}
QStatusBar#dxStatusBar QLabel {
    color: $statusText;
    background: transparent;
    border: 1px solid;
    border-color: $panelLight $panelDark $panelDark $panelLight;
    padding: 0 4px;
})";

// tip
const char* const tipSheet = R"(QToolTip {
    color: $tipText;
    background: $tipGround;
    border: 1px solid $tipBorder;
    padding: 2px;
})";

// menu
const char* const menuSheet = R"(QMenu {
    color: $menuText;
    background: $menuGround;
    border: 1px solid $menuBorder;
    padding: 2px;
}
QMenu::item {
    padding: 4px 20px 4px 6px;
    border: 1px solid transparent;
}
QMenu::item:selected {
    color: $menuItemText;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $menuItemTop, stop: 1 $menuItemBottom);
    border-color: $menuItemBorder;
}
QMenu::item:disabled {
    color: $menuDisabledText;
}
QMenu::separator {
    height: 1px;
    background: $menuSeparator;
    margin: 3px 4px;
})";

const struct
{
    const char* role;
    QColor SkinColors::*colour;
} Roles[] = {
    {"dialogText", &SkinColors::dialogText},
    {"fieldText", &SkinColors::fieldText},
    {"fieldGround", &SkinColors::fieldGround},
    {"fieldBorder", &SkinColors::fieldBorder},
    {"selectionText", &SkinColors::selectionText},
    {"selection", &SkinColors::selection},
    {"focus", &SkinColors::focus},
    {"readOnlyText", &SkinColors::readOnlyText},
    {"readOnlyGround", &SkinColors::readOnlyGround},
    {"buttonText", &SkinColors::buttonText},
    {"buttonTop", &SkinColors::buttonTop},
    {"buttonMiddle", &SkinColors::buttonMiddle},
    {"buttonBottom", &SkinColors::buttonBottom},
    {"buttonBorder", &SkinColors::buttonBorder},
    {"defaultBorder", &SkinColors::defaultBorder},
    {"hoverText", &SkinColors::hoverText},
    {"hoverTop", &SkinColors::hoverTop},
    {"hoverMiddle", &SkinColors::hoverMiddle},
    {"hoverBottom", &SkinColors::hoverBottom},
    {"hoverBorder", &SkinColors::hoverBorder},
    {"pressedText", &SkinColors::pressedText},
    {"pressedTop", &SkinColors::pressedTop},
    {"pressedBottom", &SkinColors::pressedBottom},
    {"pressedBorder", &SkinColors::pressedBorder},
    {"disabledText", &SkinColors::disabledText},
    {"disabledGround", &SkinColors::disabledGround},
    {"disabledBorder", &SkinColors::disabledBorder},
    {"groupText", &SkinColors::groupText},
    {"upgradeGroupText", &SkinColors::upgradeGroupText},
    {"groupBorder", &SkinColors::groupBorder},
    {"chunkTop", &SkinColors::chunkTop},
    {"chunkBottom", &SkinColors::chunkBottom},
    {"gridText", &SkinColors::gridText},
    {"gridGround", &SkinColors::gridGround},
    {"gridAlternate", &SkinColors::gridAlternate},
    {"gridLines", &SkinColors::gridLines},
    {"gridBorder", &SkinColors::gridBorder},
    {"gridSelectionText", &SkinColors::gridSelectionText},
    {"gridSelection", &SkinColors::gridSelection},
    {"headerGround", &SkinColors::headerGround},
    {"sectionText", &SkinColors::sectionText},
    {"sectionTop", &SkinColors::sectionTop},
    {"sectionBottom", &SkinColors::sectionBottom},
    {"sectionLine", &SkinColors::sectionLine},
    {"sectionHoverTop", &SkinColors::sectionHoverTop},
    {"sectionHoverBottom", &SkinColors::sectionHoverBottom},
    {"statusTop", &SkinColors::statusTop},
    {"statusBottom", &SkinColors::statusBottom},
    {"statusLine", &SkinColors::statusLine},
    {"statusText", &SkinColors::statusText},
    {"panelLight", &SkinColors::panelLight},
    {"panelDark", &SkinColors::panelDark},
    {"tipText", &SkinColors::tipText},
    {"tipGround", &SkinColors::tipGround},
    {"tipBorder", &SkinColors::tipBorder},
    {"menuText", &SkinColors::menuText},
    {"menuGround", &SkinColors::menuGround},
    {"menuBorder", &SkinColors::menuBorder},
    {"menuItemText", &SkinColors::menuItemText},
    {"menuItemTop", &SkinColors::menuItemTop},
    {"menuItemBottom", &SkinColors::menuItemBottom},
    {"menuItemBorder", &SkinColors::menuItemBorder},
    {"menuDisabledText", &SkinColors::menuDisabledText},
    {"menuSeparator", &SkinColors::menuSeparator},
};

const char* const SkinnedDialogs[] = {"TAddMod_form", "Tdetalii_form", "TAboutBox",
                                      "Tveriunenoua_form", "SkinMessageBox"};

QString expandSelectors(const QString& selectors)
{
    QStringList out;
    for (const QString& part : selectors.split(u',')) {
        const QString selector = part.trimmed();
        const bool fields = selector.startsWith(QLatin1String("$fields "));
        const bool dialogs = selector.startsWith(QLatin1String("$dialogs "));
        if (!fields && !dialogs) {
            out << selector;
            continue;
        }
        const QString rest = selector.mid(selector.indexOf(u' '));
        for (const char* dialog : SkinnedDialogs) {
            if (dialogs && qstrcmp(dialog, "Tveriunenoua_form") == 0)
                continue;
            out << QLatin1String(dialog) + rest;
        }
    }
    return out.join(QStringLiteral(", "));
}

QString fillIn(const char* sheet, const SkinColors& colours)
{
    // The roles are found by hand: a regular expression took about 0.2 ms to compile and run
    // over the three sheets a start fills in.
    const auto colourOf = [&colours](QStringView name) {
        for (const auto& entry : Roles) {
            if (name == QLatin1String(entry.role))
                return colours.*entry.colour;
        }
        return QColor();
    };
    const auto isLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    QString out;
    for (const QString& line : QString::fromLatin1(sheet).split(u'\n')) {
        // A selector starts its line; a declaration is indented.
        if (!line.startsWith(u' ') && (line.endsWith(u'{') || line.endsWith(u','))) {
            out += expandSelectors(line.chopped(1)) + line.back() + u'\n';
            continue;
        }
        QString filled;
        qsizetype done = 0;
        bool unset = false;
        for (qsizetype dollar = line.indexOf(u'$'); dollar >= 0;
             dollar = line.indexOf(u'$', done)) {
            qsizetype end = dollar + 1;
            while (end < line.size() && isLetter(line.at(end)))
                ++end;
            if (end == dollar + 1) {
                // A "$" without a name stays as it is.
                filled += QStringView(line).sliced(done, end - done);
                done = end;
                continue;
            }
            const QColor colour = colourOf(QStringView(line).sliced(dollar + 1, end - dollar - 1));
            unset = unset || !colour.isValid();
            filled += QStringView(line).sliced(done, dollar - done);
            filled += colour.name();
            done = end;
        }
        filled += QStringView(line).sliced(done);
        if (!unset)
            out += filled + u'\n';
    }
    return out;
}

enum class Kind
{
    None,
    Dialog,
    Grid,
    StatusBar,
    ToolTip,
    Menu
};

Kind kindOf(const QWidget* widget)
{
    const char* className = widget->metaObject()->className();
    for (const char* dialog : SkinnedDialogs) {
        if (qstrcmp(className, dialog) == 0)
            return Kind::Dialog;
    }
    if (qobject_cast<const QMenu*>(widget))
        return Kind::Menu;
    const QString name = widget->objectName();
    if (name == QLatin1String("cxGrid1") && qobject_cast<const QTableView*>(widget))
        return Kind::Grid;
    if (name == QLatin1String("dxStatusBar") && qobject_cast<const QStatusBar*>(widget))
        return Kind::StatusBar;
    // The label Qt shows a tooltip in; it is polished before it is named.
    if (qstrcmp(className, "QTipLabel") == 0)
        return Kind::ToolTip;
    return Kind::None;
}

// Re-polishing under a new style sheet gives every widget that inherits its font the desktop's
// font instead of its parent's (Qt's style sheet style stops font propagation), so a window in
// Tahoma 8 would grow on its first change of skin. No skin sets a font: each widget keeps the
// one it had.
void setStyleSheetKeepingFonts(QWidget* widget, const QString& sheet)
{
    QList<std::pair<QPointer<QWidget>, QFont>> fonts;
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    fonts.reserve(widgets.size());
    for (QWidget* w : std::as_const(widgets))
        fonts.append({w, w->font()});
    widget->setStyleSheet(sheet);
    for (const auto& [w, font] : std::as_const(fonts)) {
        // QFont's == ignores the style hint, which picks the stand-in for a missing family.
        if (!w || (w->font() == font && w->font().styleHint() == font.styleHint()))
            continue;
        w->setFont(font);
        // A header keeps the size hint it worked out with the desktop's font.
        if (auto* header = qobject_cast<QHeaderView*>(w.data()); header && header->count() > 0)
            header->headerDataChanged(header->orientation(), 0, header->count() - 1);
    }
}

// The application's style: the platform's own, with the skin's style sheet laid on each
// skinned widget as it is first polished. Widgets the skin leaves alone never pass through
// Qt's style sheet machinery, which is what made a start-up slow when the skin was one
// application-wide style sheet.
class SkinStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        const Skins& skins = Skins::instance();
        if (skins.skinIndex() < 0 || !widget->styleSheet().isEmpty())
            return;
        const QString sheet = Skins::styleSheetFor(widget, skins.scheme());
        if (!sheet.isEmpty())
            widget->setStyleSheet(sheet);
    }
    using QProxyStyle::polish;
};

const char* const GroundProperty = "startoraDialogGround";

void layGround(QWidget* window)
{
    const QColor colour = window->property(GroundProperty).value<QColor>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
} // namespace

Skins& Skins::instance()
{
    static Skins skins;
    return skins;
}

int Skins::buttonHeight() const
{
    return m_index < 0 ? 0 : scheme().buttonHeight;
}

QString Skins::styleSheetFor(const QWidget* widget, const Scheme& scheme)
{
    switch (kindOf(widget)) {
    case Kind::Dialog:
        return fillIn(dialogSheet, scheme.skin);
    case Kind::Grid:
        return fillIn(gridSheet, scheme.skin);
    case Kind::StatusBar:
        return fillIn(statusSheet, scheme.skin);
    case Kind::ToolTip:
        return fillIn(tipSheet, scheme.skin);
    case Kind::Menu:
        return fillIn(menuSheet, scheme.skin);
    case Kind::None:
        break;
    }
    return {};
}

void Skins::setSkinIndex(int index)
{
    index = Schemes::indexOf(Schemes::byIndex(index));
    if (index == m_index)
        return;
    m_index = index;
    ++m_loads;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Over the style in force, which stays the one that draws.
        if (!dynamic_cast<SkinStyle*>(QApplication::style()))
            QApplication::setStyle(new SkinStyle(QApplication::style()->name()));
        // Widgets not yet polished take the skin when they are.
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            if (!w->testAttribute(Qt::WA_WState_Polished))
                continue;
            const QString sheet = styleSheetFor(w, scheme());
            if (!sheet.isEmpty() && sheet != w->styleSheet())
                setStyleSheetKeepingFonts(w, sheet);
        }
    }
    Q_EMIT skinChanged(index);
}

void Skins::reset()
{
    m_index = -1;
    m_loads = 0;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            if (!w->styleSheet().isEmpty() && kindOf(w) != Kind::None)
                w->setStyleSheet(QString());
        }
    }
}

void Skins::setDialogGround(QWidget* window, const QColor& colour)
{
    const bool followed = window->property(GroundProperty).isValid();
    window->setProperty(GroundProperty, colour);
    layGround(window);
    if (followed)
        return;
    QPointer<QWidget> guarded(window);
    connect(&instance(), &Skins::skinChanged, window, [guarded] {
        if (guarded)
            layGround(guarded);
    });
}
