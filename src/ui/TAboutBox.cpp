#include "TAboutBox.h"

#include "DialogKeys.h"
#include "DialogPlacement.h"
#include "Pictures.h"
#include "Skins.h"
#include "core/AppInfo.h"
#include "core/ErrorReport.h"
#include "core/Shell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>

namespace {

constexpr int ClientWidth = 298;
constexpr int ClientHeight = 206;
constexpr int PictureSize = 48;

QLabel* framedLabel(const QString& text, const char* name, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    label->setGeometry(place);
    return label;
}

// The address as people write it: no scheme, no trailing slash.
QString shownAddress(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return address;
    QString shown = url.toDisplayString(QUrl::RemoveScheme).mid(2); // without the leading "//"
    if (shown.endsWith(u'/'))
        shown.chop(1);
    return shown;
}

} // namespace

TAboutBox::TAboutBox(const QString& linkAddress, QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(ClientWidth, ClientHeight);

    spPngImageView1 = new QLabel(this);
    spPngImageView1->setObjectName(QStringLiteral("spPngImageView1"));
    spPngImageView1->setGeometry(24, 11, PictureSize, PictureSize);
    spPngImageView1->setAccessibleName(QStringLiteral("Startora"));

    spSkinLabel1 = framedLabel(QStringLiteral("Product Name Startora"), "spSkinLabel1",
                               QRect(104, 21, 161, 21), this);
    spSkinLabel2 =
        framedLabel(QStringLiteral("Version:"), "spSkinLabel2", QRect(104, 48, 114, 21), this);
    spSkinLabel4 = framedLabel(AppInfo::OwnVersion, "spSkinLabel4", QRect(224, 48, 41, 21), this);

    spSkinLinkLabel1 = new QLabel(this);
    spSkinLinkLabel1->setObjectName(QStringLiteral("spSkinLinkLabel1"));
    spSkinLinkLabel1->setTextFormat(Qt::PlainText);
    spSkinLinkLabel1->setGeometry(104, 75, 161, 21);
    spSkinLinkLabel1->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab and opened with Enter or Space, like a link in a browser.
    spSkinLinkLabel1->setFocusPolicy(Qt::TabFocus);
    spSkinLinkLabel1->installEventFilter(this);
    setLinkHovered(false);
    setLinkAddress(linkAddress);

    spSkinButton2 =
        new QPushButton(Pictures::icon(QStringLiteral("exit")), QStringLiteral("Close"), this);
    spSkinButton2->setObjectName(QStringLiteral("spSkinButton2"));
    spSkinButton2->setAccessibleName(QStringLiteral("Close"));
    spSkinButton2->setGeometry(207, 173, 75, 25);
    spSkinButton2->setAutoDefault(true);
    connect(spSkinButton2, &QPushButton::clicked, this,
            [this] { ErrorReport::guard([this] { spSkinButton2Click(); }); });
}

void TAboutBox::open(const QColor& dialogColor)
{
    Skins::setDialogGround(this, dialogColor);
    QPalette background = palette();
    // The hovered link in a colour that reads on this ground: the desktop's link blue does
    // not on a dark one.
    background.setColor(QPalette::Link, dialogColor.lightness() < 128 ? QColor(0xff, 0xf2, 0xc0)
                                                                      : QColor(0x0a, 0x24, 0x56));
    setPalette(background);

    // The picture is read when the box is first opened, not at every start.
    if (spPngImageView1->pixmap().isNull()) {
        spPngImageView1->setPixmap(
            Pictures::icon(QStringLiteral("about")).pixmap(PictureSize, PictureSize));
    }
    DialogPlacement::prepareToShow(this, m_owner, m_placed);
    // "Close" has the focus when the box opens, not the link, which comes first in the chain.
    spSkinButton2->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
}

QString TAboutBox::versionText() const
{
    return spSkinLabel4->text();
}

void TAboutBox::setLinkAddress(const QString& address)
{
    m_linkAddress = address;
    spSkinLinkLabel1->setText(shownAddress(address));
    spSkinLinkLabel1->setAccessibleName(address);
}

void TAboutBox::spSkinButton2Click()
{
    hide();
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // "Close" is both the default and the cancel button: Enter and Esc close the box.
    if (!DialogKeys::press(event, spSkinButton2, spSkinButton2))
        QWidget::keyPressEvent(event);
}

void TAboutBox::spSkinLinkLabel1Click()
{
    if (!m_linkAddress.isEmpty())
        shellOpen(m_linkAddress);
}

void TAboutBox::setLinkHovered(bool hovered)
{
    // The label's own sheet, because the skin's sheet would otherwise win over a palette colour.
    QString sheet = QStringLiteral("text-decoration: underline;");
    if (hovered)
        sheet += QStringLiteral(" color: %1;").arg(palette().color(QPalette::Link).name());
    spSkinLinkLabel1->setStyleSheet(sheet);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == spSkinLinkLabel1) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
            setLinkHovered(true);
            break;
        case QEvent::Leave:
        case QEvent::FocusOut:
            setLinkHovered(spSkinLinkLabel1->hasFocus() || spSkinLinkLabel1->underMouse());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                ErrorReport::guard([this] { spSkinLinkLabel1Click(); });
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                spSkinLinkLabel1->rect().contains(mouse->position().toPoint()))
                ErrorReport::guard([this] { spSkinLinkLabel1Click(); });
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
