#include "SkinMessageBox.h"

#include "Skins.h"
#include "settings/ColorScheme.h"

#include "core/AppInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace {
// Layout of the box, in pixels of its client area.
constexpr int TextLeft = 50;
constexpr int TextTop = 15;
constexpr int IconLeft = 5;
constexpr int IconSize = 32;
constexpr int IconMinTop = 10;
constexpr int ButtonWidth = 70;
constexpr int ButtonGap = 10;
constexpr int ButtonBottomMargin = 10;
constexpr int DefaultButtonHeight = 25;
constexpr int ExtraWidth = 40;
constexpr int ExtraHeight = 50;

SkinMessageBox::Responder& responder()
{
    static SkinMessageBox::Responder r;
    return r;
}

// The width the frame's title bar needs to show the box's caption whole, as Windows sizes its
// message boxes: the caption in the title font, and the room the title bar gives its buttons and
// margins. The title is drawn by the window manager, whose font is not known here: the desktop's
// title font (the system font where the platform names none), in bold as most managers draw it;
// and the buttons of a whole title bar, which X managers draw on dialogs whatever the hints say.
int captionWidth(const QWidget* box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(box->windowTitle());

    QStyleOptionTitleBar option;
    option.initFrom(box);
    option.text = box->windowTitle();
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_All;
    const int height = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, box);
    option.rect = QRect(0, 0, 1000, height);
    const QRect label =
        box->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, box);
    // At least a square for each of the four, for a style that reports no title bar.
    const int decoration = std::max(option.rect.width() - label.width(), 4 * height);
    return text + decoration;
}

QString captionOf(SkinMessageBox::Kind kind)
{
    switch (kind) {
    case SkinMessageBox::Kind::Plain:
        return AppInfo::Title;
    case SkinMessageBox::Kind::Error:
        return QStringLiteral("Error");
    case SkinMessageBox::Kind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return AppInfo::Title;
}
} // namespace

SkinMessageBox::SkinMessageBox(const QString& text, Kind kind, Buttons buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_kind(kind)
    , m_buttonSet(buttons)
    , m_result(Result::Cancel)
{
    setObjectName(QStringLiteral("SkinMessageBox"));
    setWindowTitle(captionOf(kind));
    setModal(true);
    // Drawn like the other dialogs: the skin's controls on the scheme's colour.
    QPalette background = palette();
    background.setColor(QPalette::Window, Skins::instance().scheme().dialog);
    setPalette(background);
    setAutoFillBackground(true);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("MessageText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAccessibleName(text);
    // Read out with the caption when the box opens.
    setAccessibleDescription(text);

    if (kind != Kind::Plain) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("MessageIcon"));
        const auto pixmap =
            kind == Kind::Error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxQuestion;
        m_icon->setPixmap(style()->standardIcon(pixmap).pixmap(IconSize, IconSize));
        m_icon->setAccessibleName(kind == Kind::Error ? QStringLiteral("Error")
                                                      : QStringLiteral("Question"));
    }

    switch (buttons) {
    case Buttons::Ok:
        addButton(QStringLiteral("OK"), Result::Ok);
        break;
    case Buttons::YesNo:
        addButton(QStringLiteral("&Yes"), Result::Yes);
        addButton(QStringLiteral("&No"), Result::No);
        break;
    case Buttons::OkCancel:
        addButton(QStringLiteral("OK"), Result::Ok);
        addButton(QStringLiteral("Cancel"), Result::Cancel);
        break;
    }
    m_result = cancelResult();
    layOut();
}

void SkinMessageBox::addButton(const QString& caption, Result result)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(caption == QStringLiteral("OK") ? QStringLiteral("OK")
                                                          : QString(caption).remove(u'&'));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result] { answer(result); });
    m_buttons.append(button);
    m_results.append(result);
    if (result == defaultResult()) {
        button->setDefault(true);
        button->setFocus();
    }
}

SkinMessageBox::Result SkinMessageBox::defaultResult() const
{
    return m_buttonSet == Buttons::YesNo ? Result::Yes : Result::Ok;
}

SkinMessageBox::Result SkinMessageBox::cancelResult() const
{
    switch (m_buttonSet) {
    case Buttons::YesNo:
        return Result::No;
    case Buttons::OkCancel:
        return Result::Cancel;
    case Buttons::Ok:
        break;
    }
    return Result::Ok;
}

QString SkinMessageBox::text() const
{
    return m_text->text();
}

void SkinMessageBox::layOut()
{
    // Sized to the text's glyphs, not only to the font's line: where letters reach above the
    // font's ascent or below its descent (Wine's Tahoma has short ones) the label grows, and the
    // line moves down by what rises above, so that nothing is cut.
    const QFontMetrics fm = m_text->fontMetrics();
    const QRect glyphs = fm.boundingRect(m_text->text());
    const int above = std::max(0, -glyphs.top() - fm.ascent());
    const int below = std::max(fm.descent(), glyphs.bottom() + 1);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setContentsMargins(0, above, 0, 0);
    const QSize textSize(m_text->sizeHint().width(),
                         std::max(m_text->sizeHint().height(), above + fm.ascent() + below));
    m_text->setGeometry(TextLeft, TextTop, textSize.width(), textSize.height());

    if (m_icon) {
        const int middle = TextTop + textSize.height() / 2;
        m_icon->setGeometry(IconLeft, std::max(IconMinTop, middle - 16), IconSize, IconSize);
    }

    // The skin's button height, lower or higher than the default.
    const int skinButtonHeight = Skins::instance().buttonHeight();
    const int buttonHeight = skinButtonHeight > 0 ? skinButtonHeight : DefaultButtonHeight;
    const int count = int(m_buttons.size());
    const int rowWidth = count * ButtonWidth + (count - 1) * ButtonGap;
    const int width =
        std::max(std::max(TextLeft + textSize.width(), rowWidth) + ExtraWidth, captionWidth(this));
    const int height = buttonHeight + textSize.height() + ExtraHeight;

    int left = (width - rowWidth) / 2;
    const int top = height - ButtonBottomMargin - buttonHeight;
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setGeometry(left, top, ButtonWidth, buttonHeight);
        left += ButtonWidth + ButtonGap;
    }
    setFixedSize(width, height);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width / 2, height / 2));
    }
}

void SkinMessageBox::answer(Result result)
{
    m_result = result;
    m_answered = true;
    done(int(result));
}

void SkinMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            answer(cancelResult());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter presses the focused button, or the default one.
            for (qsizetype i = 0; i < m_buttons.size(); ++i) {
                if (m_buttons[i]->hasFocus()) {
                    answer(m_results[i]);
                    return;
                }
            }
            answer(defaultResult());
            return;
        }
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void SkinMessageBox::closeEvent(QCloseEvent* event)
{
    if (!m_answered) {
        m_result = cancelResult();
        m_answered = true;
        setResult(int(m_result));
    }
    QDialog::closeEvent(event);
}

SkinMessageBox::Result SkinMessageBox::show(const QString& text, Kind kind, Buttons buttons,
                                            QWidget* parent)
{
    SkinMessageBox box(text, kind, buttons, parent);
    if (responder())
        return responder()(box);
    box.exec();
    // The keyboard goes back to the window that asked, which the window manager need not
    // choose when the box closes.
    if (QWidget* asker = parent ? parent->window() : nullptr;
        asker && asker->isVisible() && asker->isEnabled())
        asker->activateWindow();
    return box.m_answered ? box.m_result : box.cancelResult();
}

SkinMessageBox::Result SkinMessageBox::plain(const QString& text, QWidget* parent)
{
    return show(text, Kind::Plain, Buttons::Ok, parent);
}

SkinMessageBox::Result SkinMessageBox::error(const QString& text, QWidget* parent)
{
    return show(text, Kind::Error, Buttons::Ok, parent);
}

SkinMessageBox::Result SkinMessageBox::confirm(const QString& text, QWidget* parent)
{
    return show(text, Kind::Confirmation, Buttons::YesNo, parent);
}

void SkinMessageBox::setResponder(Responder r)
{
    responder() = std::move(r);
}
