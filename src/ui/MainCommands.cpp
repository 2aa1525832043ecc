#include "MainCommands.h"

#include "Pictures.h"
#include "settings/ShortcutTargets.h"
#include "TMain_Form.h"

#include "core/ErrorReport.h"

#include "Ribbon.h"

#include <QActionGroup>
#include <QIcon>
#include <QMap>
#include <QMenu>

namespace {

using M = TMain_Form;
using enum RibbonButtonStyle;
using enum RibbonShrink;

constexpr MainTab Tabs[] = {
    {"Home", "H"},
    {"Appearance", "A"},
    {"Help", "E"},
};

// The commands of the main window, one row each. Large buttons that may shrink go to small,
// then to their picture alone; small buttons keep their form unless the row says otherwise.
constexpr MainCommand Rows[] = {
    // Home
    {.component = "dxBarButtonFind",
     .member = &M::dxBarButtonFind,
     .handler = &M::dxBarButtonFindClick,
     .caption = "Adauga legatura Kaldoria",
     .picture = "add-link",
     .keyTip = "FD",
     .tipHeader = "Editare Legaturi",
     .tipText = "Se audauga respectiv modifica legaturile la Kaldoria",
     .tab = "Home",
     .group = "Editing",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarButtonReplace",
     .member = &M::dxBarButtonReplace,
     .handler = &M::dxBarButtonReplaceClick,
     .caption = "Sterge legatura Kaldoria",
     .picture = "delete-link",
     .hint = "Sterge legatura Kaldoria",
     .tab = "Home",
     .group = "Editing",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarLargeButton1",
     .member = &M::dxBarLargeButton1,
     .handler = &M::cxGrid1DBTableView1DblClick,
     .caption = "Intrare",
     .picture = "launch",
     .hint = "Intrare",
     .tab = "Home",
     .group = "",
     .shrink = ToSmallThenIconOnly,
     .popupPosition = 0},
    {.component = "dxBarLargeButton5",
     .member = &M::dxBarLargeButton5,
     .handler = &M::dxBarLargeButton5Click,
     .caption = "Brisca Norvale Dornik - Asistenta Online",
     .picture = "web-assist",
     .hint = "Brisca Norvale Dornik - Asistenta Online",
     .tab = "Home",
     .group = "Utilitare",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarLargeButton4",
     .member = &M::dxBarLargeButton4,
     .handler = &M::dxBarLargeButton4Click,
     .caption = "Brisca  Velmora - Asistenta Online",
     .picture = "web-assist",
     .hint = "Brisca  Velmora - Asistenta Online",
     .tab = "Home",
     .group = "Utilitare",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarLargeButton3",
     .member = &M::dxBarLargeButton3,
     .handler = &M::dxBarLargeButton3Click,
     .caption = "Salveaza toate firmele",
     .picture = "backup",
     .tipHeader = "Salvare date",
     .tipText = "salvare date pentru siguranta",
     .tab = "Home",
     .group = "Utilitare",
     .shrink = ToSmallThenIconOnly},

    // Appearance
    {.component = "dxBarLargeButtonBlueScheme",
     .member = &M::dxBarLargeButtonBlueScheme,
     .handler = &M::dxBarLargeButtonBlueSchemeClick,
     .caption = "&Blue",
     .picture = "scheme-blue",
     .tipHeader = "Blue",
     .tipText = "Apply Blue Color Scheme",
     .tab = "Appearance",
     .group = "Color Scheme",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .pressed = true,
     .toggleGroup = "ColorSchemeGroup"},
    {.component = "dxBarLargeButtonBlackScheme",
     .member = &M::dxBarLargeButtonBlackScheme,
     .handler = &M::dxBarLargeButtonBlackSchemeClick,
     .caption = "B&lack",
     .picture = "scheme-black",
     .tipHeader = "Black",
     .tipText = "Apply Black Color Scheme",
     .tab = "Appearance",
     .group = "Color Scheme",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .toggleGroup = "ColorSchemeGroup"},
    {.component = "dxBarLargeButtonSilverScheme",
     .member = &M::dxBarLargeButtonSilverScheme,
     .handler = &M::dxBarLargeButtonSilverSchemeClick,
     .caption = "&Silver",
     .picture = "scheme-silver",
     .tipHeader = "Silver",
     .tipText = "Apply Silver Color Scheme",
     .tab = "Appearance",
     .group = "Color Scheme",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .toggleGroup = "ColorSchemeGroup"},
    {.component = "dxBarLargeButton6",
     .member = &M::dxBarLargeButton6,
     .handler = &M::dxBarLargeButton6Click,
     .caption = "Ribbon &Form",
     .picture = "ribbon-form",
     .tipHeader = "Ribbon Form",
     .tipText = "Toggle to display the editor either as a ribbon or normal form",
     .tab = "Appearance",
     .group = "Ribbon Options",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .pressed = true},
    {.component = "dxBarLargeButton7",
     .member = &M::dxBarLargeButton7,
     .handler = &M::dxBarLargeButton7Click,
     .caption = "&Application Button",
     .picture = "application-button",
     .tipHeader = "Application Button",
     .tipText = "Toggle to show/hide Application Button",
     .tab = "Appearance",
     .group = "Ribbon Options",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .pressed = true},
    {.component = "dxBarLargeButton10",
     .member = &M::dxBarLargeButton10,
     .handler = &M::dxBarLargeButton10Click,
     .caption = "&Visible",
     .picture = "qat-visible",
     .tipHeader = "Quick Access Toolbar Visibility",
     .tipText = "Toggle to show/hide Quick Access Toolbar",
     .tab = "Appearance",
     .group = "Quick Access Toolbar",
     .shrink = ToSmallThenIconOnly,
     .toggle = true,
     .pressed = true},
    {.component = "dxBarLargeButton8",
     .member = &M::dxBarLargeButton8,
     .handler = &M::dxBarLargeButton8Click,
     .caption = "Ab&ove the Ribbon",
     .picture = "qat-above",
     .tipHeader = "Above the Ribbon",
     .tipText = "Show Quick Access Toolbar above the Ribbon",
     .tab = "Appearance",
     .group = "Quick Access Toolbar",
     .form = Small,
     .shrink = Never,
     .separatorBefore = true,
     .toggle = true,
     .pressed = true,
     .toggleGroup = "ToolbarPositionGroup"},
    {.component = "dxBarLargeButton9",
     .member = &M::dxBarLargeButton9,
     .handler = &M::dxBarLargeButton9Click,
     .caption = "B&elow the Ribbon",
     .picture = "qat-below",
     .tipHeader = "Below the Ribbon",
     .tipText = "Show Quick Access Toolbar below the Ribbon",
     .tab = "Appearance",
     .group = "Quick Access Toolbar",
     .form = Small,
     .shrink = Never,
     .toggle = true,
     .toggleGroup = "ToolbarPositionGroup"},

    // Help
    {.component = "dxBarButton1",
     .member = &M::dxBarButton1,
     .handler = &M::dxBarButton1Click,
     .caption = "&About",
     .picture = "info",
     .hint = "Despre program",
     .tab = "Help",
     .group = "Help",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarButton5",
     .member = &M::dxBarButton5,
     .handler = &M::dxBarButton5Click,
     .caption = "E-mail",
     .picture = "email",
     .hint = "Scrieti-ne un mesaj",
     .tab = "Help",
     .group = "Links",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarButton4",
     .member = &M::dxBarButton4,
     .handler = &M::dxBarButton4Click,
     .caption = "Suport",
     .picture = "support",
     .hint = "Scrieti serviciului de suport",
     .tab = "Help",
     .group = "Links",
     .shrink = ToSmallThenIconOnly},
    {.component = "dxBarButton6",
     .member = &M::dxBarButton6,
     .handler = &M::dxBarButton6Click,
     .caption = "Brisca Norvale",
     .picture = "team-site",
     .hint = "Site-ul echipei Brisca Norvale",
     .tab = "Help",
     .group = "Links",
     .form = Small,
     .shrink = ToIconOnly},
    {.component = "dxBarButton2",
     .member = &M::dxBarButton2,
     .handler = &M::dxBarButton2Click,
     .caption = "Kaldoria",
     .picture = "app-site",
     .hint = "Site-ul Kaldoria",
     .tab = "Help",
     .group = "Links",
     .form = Small,
     .shrink = ToIconOnly},
    {.component = "dxBarLargeButton2",
     .member = &M::dxBarLargeButton2,
     .handler = &M::dxBarLargeButton2Click,
     .caption = "Kaldoria - Soft Norvale",
     .picture = "app-site",
     .hint = "Kaldoria pe site-ul Soft Norvale",
     .tab = "Help",
     .group = "Links",
     .form = Small,
     .shrink = ToIconOnly},
    {.component = "dxBarButton16",
     .member = &M::dxBarButton16,
     .handler = &M::dxBarButton16Click,
     .caption = "Brisca",
     .picture = "web",
     .tipHeader = "Brisca",
     .tipText = "Brisca ",
     .tipFooter = &ShortcutTargets::Slogan,
     .tab = "Help",
     .group = "Link-uri utile",
     .form = Small,
     .shrink = Never},
    {.component = "dxBarButton11",
     .member = &M::dxBarButton11,
     .handler = &M::dxBarButton11Click,
     .caption = "Expertiza contabila",
     .picture = "web",
     .hint = "Expertiza contabila",
     .tab = "Help",
     .group = "Link-uri utile",
     .form = Small,
     .shrink = Never},
    {.component = "dxBarButton12",
     .member = &M::dxBarButton12,
     .handler = &M::dxBarButton12Click,
     .caption = "BNR",
     .picture = "web",
     .hint = "BNR",
     .tab = "Help",
     .group = "Link-uri utile",
     .form = Small,
     .shrink = Never},

    // Application menu and the grid's pop-up menu
    {.component = "dxBarButton3",
     .member = &M::dxBarButton3,
     .handler = &M::dxBarButtonFindClick,
     .caption = "Adauga",
     .picture = "add-link",
     .hint = "Adauga",
     .menu = MenuPlace::LargeItem,
     .popupPosition = 1},
    {.component = "dxBarButton9",
     .member = &M::dxBarButton9,
     .handler = &M::dxBarButton9Click,
     .caption = "Vizualizare legatura Kaldoria",
     .picture = "details",
     .hint = "Vizualizare legatura Kaldoria",
     .menu = MenuPlace::LargeItem,
     .popupPosition = 4},
    {.component = "dxBarButton7",
     .member = &M::dxBarButton7,
     .handler = &M::dxBarButton1Click,
     .caption = "Despre",
     .picture = "info",
     .hint = "Despre",
     .menu = MenuPlace::LargeItem},
    {.component = "dxBarButtonExit",
     .member = &M::dxBarButtonExit,
     .handler = &M::dxBarButtonExitClick,
     .caption = "E&xit",
     .picture = "exit",
     .hint = "Exit",
     .description = "Closes the application",
     .menu = MenuPlace::FooterButton,
     .shortcut = Qt::ALT | Qt::Key_X},
    {.component = "Modifica1",
     .member = &M::Modifica1,
     .handler = &M::Modifica1Click,
     .caption = "Modifica",
     .picture = "modify",
     .hint = "Modifica",
     .popupPosition = 2},
    {.component = "dxBarButton15",
     .member = &M::dxBarButton15,
     .handler = &M::dxBarButton15Click,
     .caption = "Sterge",
     .picture = "delete-link",
     .hint = "Sterge",
     .popupPosition = 3},
    {.component = "ribbonHelpButton",
     .member = nullptr,
     .handler = &M::RibbonHelpButtonClick,
     .caption = nullptr,
     .picture = nullptr,
     .tipHeader = "Help Button",
     .tipText = "This button is displayed when its OnHelpButtonClick event handler is assigned.",
     .menu = MenuPlace::HelpButton},
};

QString text(const char* ascii)
{
    return QString::fromLatin1(ascii);
}

RibbonGroup* groupOf(Ribbon& ribbon, const MainCommand& row)
{
    for (RibbonTab* tab : ribbon.tabs()) {
        if (tab->caption() != text(row.tab))
            continue;
        // Groups come in the order their first command does.
        for (RibbonGroup* group : tab->groups()) {
            if (group->caption() == text(row.group))
                return group;
        }
        return tab->addGroup(text(row.group));
    }
    return nullptr;
}

QActionGroup* toggleGroupOf(TMain_Form& form, const char* name)
{
    if (auto* group = form.findChild<QActionGroup*>(text(name), Qt::FindDirectChildrenOnly))
        return group;
    auto* group = new QActionGroup(&form);
    group->setObjectName(text(name));
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    return group;
}

} // namespace

namespace MainCommands {

std::span<const MainTab> tabs()
{
    return Tabs;
}

std::span<const MainCommand> rows()
{
    return Rows;
}

void build(TMain_Form& form, Ribbon& ribbon, QMenu& popup)
{
    for (const MainTab& tab : Tabs)
        ribbon.addTab(text(tab.caption), text(tab.keyTip));

    QMap<int, RibbonCommand*> popupItems;
    for (const MainCommand& row : Rows) {
        const auto run = [&form, handler = row.handler] {
            ErrorReport::guard([&form, handler] { (form.*handler)(); });
        };
        const RibbonScreenTip tip{text(row.tipHeader), text(row.tipText),
                                  row.tipFooter ? *row.tipFooter : QString()};
        if (row.menu == MenuPlace::HelpButton) {
            ribbon.setHelpButtonScreenTip(tip);
            QObject::connect(&ribbon, &Ribbon::helpButtonClicked, &form, run);
            continue;
        }
        auto* cmd = new RibbonCommand(text(row.caption), &form);
        cmd->setObjectName(text(row.component));
        cmd->setIcon(Pictures::icon(text(row.picture)));
        QObject::connect(cmd, &QAction::triggered, &form, run);
        if (row.keyTip)
            cmd->setKeyTip(text(row.keyTip));
        if (row.hint)
            cmd->setHint(text(row.hint));
        if (row.description)
            cmd->setDescription(text(row.description));
        if (!tip.isEmpty())
            cmd->setScreenTip(tip);
        if (row.toggle) {
            cmd->setCheckable(true);
            if (row.toggleGroup)
                toggleGroupOf(form, row.toggleGroup)->addAction(cmd);
            cmd->setChecked(row.pressed);
        }
        if (row.shortcut != QKeyCombination()) {
            cmd->setShortcut(row.shortcut);
            cmd->setShortcutContext(Qt::WindowShortcut);
            form.addAction(cmd);
        }
        form.*row.member = cmd;

        if (RibbonGroup* group = row.tab ? groupOf(ribbon, row) : nullptr) {
            if (row.separatorBefore)
                group->addSeparator();
            if (row.form == RibbonButtonStyle::Large)
                group->addLargeButton(cmd, row.shrink);
            else
                group->addSmallButton(cmd, row.shrink);
        }
        if (row.menu == MenuPlace::LargeItem)
            ribbon.applicationMenu()->addLargeItem(cmd);
        else if (row.menu == MenuPlace::FooterButton)
            ribbon.applicationMenu()->addFooterButton(cmd);
        if (row.popupPosition >= 0)
            popupItems.insert(row.popupPosition, cmd);
    }
    for (RibbonCommand* cmd : std::as_const(popupItems))
        popup.addAction(cmd);
}

} // namespace MainCommands
