#pragma once

#include "Ribbon.h"
#include "ui/Scheme.h"

#include <QActionGroup>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

// A small ribbon with every kind of button, shared by the tests and the screenshot program.
namespace SampleRibbon {

// A picture at both ribbon sizes: a rounded square in a colour, with a letter.
inline QIcon icon(const QColor& colour, QChar letter)
{
    QIcon result;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(colour.darker(140));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont f;
        f.setPixelSize(size * 2 / 3);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
        p.end();
        result.addPixmap(pixmap);
    }
    return result;
}

struct Commands
{
    RibbonCommand* add;    // large, fixed key tip "FD", screen tip
    RibbonCommand* remove; // large, hint only
    RibbonCommand* open;   // large, alone in a group without caption
    RibbonCommand* onlineHelp;
    RibbonCommand* support;
    RibbonCommand* backup;
    RibbonCommand* blue; // three toggles in an exclusive group
    RibbonCommand* black;
    RibbonCommand* silver;
    RibbonCommand* frame; // lone toggles
    RibbonCommand* appButton;
    RibbonCommand* visible;
    RibbonCommand* above; // small toggles in a group of two, never shrinking
    RibbonCommand* below;
    RibbonCommand* about;
    RibbonCommand* mail; // large, may shrink to small or picture only
    RibbonCommand* phone;
    RibbonCommand* site; // small, may shrink to picture only
    RibbonCommand* forum;
    RibbonCommand* news;
    RibbonCommand* menuNew; // application menu
    RibbonCommand* menuShow;
    RibbonCommand* exit;
};

inline RibbonCommand* command(QObject* owner, const QString& caption, const QColor& colour,
                              const QString& name)
{
    auto* c = new RibbonCommand(caption, owner);
    c->setObjectName(name);
    const QString plain = QString(caption).remove(u'&');
    c->setIcon(icon(colour, plain.at(0)));
    return c;
}

inline Commands build(Ribbon* ribbon)
{
    Commands c;
    const QColor green(0x3C, 0xA0, 0x4C), red(0xC8, 0x3C, 0x3C), orange(0xE0, 0x8A, 0x1C),
        blue(0x2E, 0x6E, 0xC8), grey(0x70, 0x78, 0x84), purple(0x80, 0x50, 0xB0);

    c.add = command(ribbon, QStringLiteral("Add a new entry"), green, QStringLiteral("add"));
    c.add->setKeyTip(QStringLiteral("FD"));
    c.add->setScreenTip({QStringLiteral("Edit entries"),
                         QStringLiteral("Adds a new entry to the list"), QString()});
    c.remove = command(ribbon, QStringLiteral("Remove the entry"), red, QStringLiteral("remove"));
    c.remove->setHint(QStringLiteral("Remove the entry"));
    c.open = command(ribbon, QStringLiteral("Open"), blue, QStringLiteral("open"));
    c.onlineHelp =
        command(ribbon, QStringLiteral("Online help centre"), orange, QStringLiteral("onlineHelp"));
    c.support = command(ribbon, QStringLiteral("Support  line"), orange, QStringLiteral("support"));
    c.backup =
        command(ribbon, QStringLiteral("Back up everything"), purple, QStringLiteral("backup"));

    c.blue = command(ribbon, QStringLiteral("&Blue"), blue, QStringLiteral("blue"));
    c.black = command(ribbon, QStringLiteral("B&lack"), QColor(0x30, 0x30, 0x30),
                      QStringLiteral("black"));
    c.silver = command(ribbon, QStringLiteral("&Silver"), grey, QStringLiteral("silver"));
    auto* schemes = new QActionGroup(ribbon);
    for (RibbonCommand* s : {c.blue, c.black, c.silver}) {
        s->setCheckable(true);
        schemes->addAction(s);
    }
    c.blue->setChecked(true);

    c.frame = command(ribbon, QStringLiteral("Window &Frame"), blue, QStringLiteral("frame"));
    c.appButton =
        command(ribbon, QStringLiteral("&Application Button"), blue, QStringLiteral("appButton"));
    c.visible = command(ribbon, QStringLiteral("&Visible"), green, QStringLiteral("visible"));
    c.above = command(ribbon, QStringLiteral("Ab&ove the Ribbon"), grey, QStringLiteral("above"));
    c.below = command(ribbon, QStringLiteral("B&elow the Ribbon"), grey, QStringLiteral("below"));
    for (RibbonCommand* t : {c.frame, c.appButton, c.visible, c.above, c.below})
        t->setCheckable(true);
    c.frame->setChecked(true);
    c.appButton->setChecked(true);
    c.visible->setChecked(true);
    auto* positions = new QActionGroup(ribbon);
    positions->addAction(c.above);
    positions->addAction(c.below);
    c.above->setChecked(true);

    c.about = command(ribbon, QStringLiteral("&About"), blue, QStringLiteral("about"));
    c.mail = command(ribbon, QStringLiteral("E-mail"), orange, QStringLiteral("mail"));
    c.phone = command(ribbon, QStringLiteral("Phone"), green, QStringLiteral("phone"));
    c.site = command(ribbon, QStringLiteral("Web site"), blue, QStringLiteral("site"));
    c.forum = command(ribbon, QStringLiteral("Forum"), purple, QStringLiteral("forum"));
    c.news = command(ribbon, QStringLiteral("News && notes"), red, QStringLiteral("news"));

    RibbonTab* home = ribbon->addTab(QStringLiteral("Home"), QStringLiteral("H"));
    RibbonGroup* editing = home->addGroup(QStringLiteral("Editing"));
    editing->addLargeButton(c.add);
    editing->addLargeButton(c.remove);
    home->addGroup(QString())->addLargeButton(c.open);
    RibbonGroup* tools = home->addGroup(QStringLiteral("Tools"));
    tools->addLargeButton(c.onlineHelp);
    tools->addLargeButton(c.support);
    tools->addLargeButton(c.backup);

    RibbonTab* look = ribbon->addTab(QStringLiteral("Appearance"), QStringLiteral("A"));
    RibbonGroup* scheme = look->addGroup(QStringLiteral("Color Scheme"));
    scheme->addLargeButton(c.blue);
    scheme->addLargeButton(c.black);
    scheme->addLargeButton(c.silver);
    RibbonGroup* options = look->addGroup(QStringLiteral("Ribbon Options"));
    options->addLargeButton(c.frame);
    options->addLargeButton(c.appButton);
    RibbonGroup* toolbar = look->addGroup(QStringLiteral("Quick Access Toolbar"));
    toolbar->addLargeButton(c.visible);
    toolbar->addSeparator();
    toolbar->addSmallButton(c.above, RibbonShrink::Never);
    toolbar->addSmallButton(c.below, RibbonShrink::Never);

    RibbonTab* help = ribbon->addTab(QStringLiteral("Help"), QStringLiteral("E"));
    help->addGroup(QStringLiteral("Help"))->addLargeButton(c.about);
    RibbonGroup* links = help->addGroup(QStringLiteral("Links"));
    links->addLargeButton(c.mail, RibbonShrink::ToSmallThenIconOnly);
    links->addLargeButton(c.phone, RibbonShrink::ToSmallThenIconOnly);
    links->addSmallButton(c.site, RibbonShrink::ToIconOnly);
    links->addSmallButton(c.forum, RibbonShrink::ToIconOnly);
    links->addSmallButton(c.news, RibbonShrink::ToIconOnly);

    c.menuNew = command(ribbon, QStringLiteral("New entry"), green, QStringLiteral("menuNew"));
    c.menuShow =
        command(ribbon, QStringLiteral("Show the entry"), blue, QStringLiteral("menuShow"));
    c.exit = command(ribbon, QStringLiteral("E&xit"), red, QStringLiteral("exit"));
    c.exit->setHint(QStringLiteral("Exit"));
    RibbonApplicationMenu* menu = ribbon->applicationMenu();
    menu->addLargeItem(c.menuNew);
    menu->addLargeItem(c.menuShow);
    menu->addLargeItem(c.about);
    menu->setRightPaneHeader(QStringLiteral("Recent things"));
    menu->addFooterButton(c.exit);

    ribbon->setApplicationButtonIcon(icon(QColor(0xF0, 0xC0, 0x30), u'S'));
    ribbon->setHelpButtonScreenTip({QStringLiteral("Help Button"),
                                    QStringLiteral("Shows help about the program."), QString()});
    return c;
}

// A window like the one a program would build: the ribbon on top, content below.
struct Window
{
    QWidget host;
    Ribbon* ribbon;
    QWidget* content;

    explicit Window(Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        : host(nullptr, flags)
    {
        host.setWindowTitle(QStringLiteral("Sample Window Title"));
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(8);
        host.setFont(font);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ribbon = new Ribbon(&host);
        // The launcher's Blue, the palette the sample was drawn for.
        ribbon->setColors(Schemes::blue().ribbon);
        layout->addWidget(ribbon);
        content = new QWidget(&host);
        content->setObjectName(QStringLiteral("content"));
        content->setAutoFillBackground(true);
        QPalette pal = content->palette();
        pal.setColor(QPalette::Window, Qt::white);
        content->setPalette(pal);
        layout->addWidget(content, 1);
        host.resize(711, 417);
    }
};

} // namespace SampleRibbon
