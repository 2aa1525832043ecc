#include "Skins.h"

#include "settings/ColorScheme.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {

// Re-polishing under a new application style sheet gives every widget that inherits its font
// the desktop's font instead of its parent's (Qt's style sheet style stops font propagation),
// so a main window in Tahoma 8 would grow on its first change of skin. No skin sets a font:
// each widget keeps the one it had.
void setStyleSheetKeepingFonts(QApplication* app, const QString& sheet)
{
    QList<std::pair<QPointer<QWidget>, QFont>> fonts;
    const QWidgetList widgets = QApplication::allWidgets();
    fonts.reserve(widgets.size());
    for (QWidget* w : widgets)
        fonts.append({w, w->font()});
    app->setStyleSheet(sheet);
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

int Skins::buttonHeight(int skinIndex)
{
    // Each skin's button picture: the two Office skins draw a lower button than the vector one.
    switch (skinIndex) {
    case 0:
    case 1:
        return 21;
    case 2:
        return 23;
    default:
        return 0;
    }
}

int Skins::buttonHeight() const
{
    return buttonHeight(m_index);
}

void Skins::setSkinIndex(int index)
{
    if (index == m_index)
        return;
    const ColorScheme& scheme = ColorSchemes::bySkinIndex(index);
    // Each skin is kept as a style sheet under the skin's own name.
    QString resource = QStringLiteral(":/skins/") + scheme.skinFile;
    resource.replace(QStringLiteral(".skn"), QStringLiteral(".qss"));
    QFile file(resource);
    QString sheet;
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(file.readAll());
    m_index = index;
    ++m_loads;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        setStyleSheetKeepingFonts(app, sheet);
    Q_EMIT skinChanged(index);
}

void Skins::reset()
{
    m_index = -1;
    m_loads = 0;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(QString());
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
