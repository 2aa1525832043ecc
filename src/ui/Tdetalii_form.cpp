#include "Tdetalii_form.h"

#include "catalogue/VirtualTable.h"
#include "ui/DialogPlacement.h"
#include "ui/KeyboardKeeper.h"
#include "ui/Skins.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>

namespace {

constexpr int ClientWidth = 469;
constexpr int ClientHeight = 96;
constexpr int LabelHeight = 21;
constexpr int CaptionLeft = 8;
constexpr int CaptionWidth = 161;
constexpr int ValueLeft = 175;
constexpr int Tops[] = {8, 35, 62};

} // namespace

Tdetalii_form::Tdetalii_form(QWidget* mainWindow, VirtualTable* table)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_mainWindow(mainWindow)
    , m_table(table)
{
    setObjectName(QStringLiteral("detalii_form"));
    setWindowTitle(QStringLiteral("Detalii legatura"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(ClientWidth, ClientHeight);

    const QString captions[] = {QStringLiteral("Director Kaldoria.EXE"),
                                QStringLiteral("Director Baza de Date Kaldoria"),
                                QStringLiteral("Director NETDIR")};
    QLabel** captionLabels[] = {&spSkinStdLabel1, &spSkinStdLabel2, &spSkinStdLabel3};
    QLabel** valueLabels[] = {&spSkinStdLabel4, &spSkinStdLabel5, &spSkinStdLabel6};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = new QLabel(captions[i], this);
        caption->setObjectName(QStringLiteral("spSkinStdLabel%1").arg(i + 1));
        caption->setGeometry(CaptionLeft, Tops[i], CaptionWidth, LabelHeight);
        *captionLabels[i] = caption;

        QLabel* value = new QLabel(this);
        value->setObjectName(QStringLiteral("spSkinStdLabel%1").arg(i + 4));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(false);
        value->setAccessibleName(captions[i]);
        value->setGeometry(ValueLeft, Tops[i], 0, LabelHeight);
        caption->setBuddy(value);
        *valueLabels[i] = value;
    }
    m_keyboard = new KeyboardKeeper(this, m_mainWindow);
}

void Tdetalii_form::open(const QColor& dialogColor)
{
    Skins::setDialogGround(this, dialogColor);

    // The labels are filled before the window appears, so a catalogue that cannot give them
    // leaves it closed.
    FormShow();

    DialogPlacement::prepareToShow(this, m_mainWindow, m_placed);
    show();
    raise();
    activateWindow();
    m_keyboard->opened();
}

void Tdetalii_form::FormShow()
{
    // The catalogue's own refusal, the one a delete on an empty catalogue shows; edit() throws it
    // before changing anything.
    if (m_table->recordCount() == 0)
        m_table->edit();
    const QString texts[] = {currentText(Link::CALEEXE), currentText(Link::CaleBD),
                             currentText(Link::NETDIR)};

    m_mainWindow->setEnabled(false);
    for (int i = 0; i < 3; ++i)
        m_paths[i] = texts[i];
    layOutLabels();
}

QString Tdetalii_form::path(int index) const
{
    return m_paths[index];
}

void Tdetalii_form::layOutLabels()
{
    ensurePolished();
    // The captions are laid out for Tahoma 8; a wider stand-in font widens them, and the values
    // move right by as much, so that no caption runs into its value.
    QLabel* captions[] = {spSkinStdLabel1, spSkinStdLabel2, spSkinStdLabel3};
    int captionWidth = CaptionWidth;
    for (QLabel* caption : captions)
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : captions)
        caption->resize(captionWidth, std::max(LabelHeight, caption->sizeHint().height()));

    const int valueLeft = ValueLeft + (captionWidth - CaptionWidth);
    const int room = ClientWidth - CaptionLeft - valueLeft;
    QLabel* values[] = {spSkinStdLabel4, spSkinStdLabel5, spSkinStdLabel6};
    for (int i = 0; i < 3; ++i) {
        QLabel* value = values[i];
        // Each value sizes itself to its path, up to the window's edge; a longer path ends in
        // an ellipsis and shows whole in the tool tip.
        const int frame =
            value->sizeHint().width() - value->fontMetrics().horizontalAdvance(value->text());
        const QString shown =
            value->fontMetrics().elidedText(m_paths[i], Qt::ElideRight, room - std::max(0, frame));
        value->setText(shown);
        // A tool tip renders markup wherever Qt guesses it is there: the path from the list
        // file goes in escaped, so it shows as it stands.
        value->setToolTip(shown == m_paths[i]
                              ? QString()
                              : Qt::convertFromPlainText(m_paths[i], Qt::WhiteSpacePre));
        value->setAccessibleDescription(m_paths[i]);
        value->setGeometry(valueLeft, Tops[i], std::min(room, value->sizeHint().width()),
                           std::max(LabelHeight, value->sizeHint().height()));
    }
}

QString Tdetalii_form::currentText(Link::Field field) const
{
    // A link read from a short line of the list file lacks its last fields; they show empty.
    const FieldValue value = m_table->field(field);
    return value.isNull() ? QString() : value.toString();
}

void Tdetalii_form::FormClose()
{
    m_mainWindow->setEnabled(true);
    // The keyboard goes back to the main window rather than to wherever the desktop puts it.
    if (m_mainWindow->isVisible())
        m_mainWindow->activateWindow();
}

void Tdetalii_form::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void Tdetalii_form::keyPressEvent(QKeyEvent* event)
{
    // The window has no buttons: Esc closes it, as its frame's close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
