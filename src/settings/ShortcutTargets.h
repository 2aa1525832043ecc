#pragma once

#include <QString>

// Where each shortcut of the launcher leads: the maker's pages and mailboxes, and
// two public sites. Kept together so a maker's build changes them in one place.
namespace ShortcutTargets {

// Web pages
inline const QString AssistanceDornik = QStringLiteral("https://www.example.com/asistenta/dornik/");
inline const QString AssistanceVelmora =
    QStringLiteral("https://www.example.com/asistenta/velmora/");
inline const QString TeamSite = QStringLiteral("https://www.example.com/");
inline const QString ApplicationSite = QStringLiteral("https://kaldoria.example.com/");
inline const QString ApplicationTeamSite = QStringLiteral("https://www.example.com/kaldoria/");
inline const QString CompanySite = QStringLiteral("https://www.example.org/");
inline const QString AccountingExpertise = QStringLiteral("https://ceccar.ro/");
inline const QString NationalBank = QStringLiteral("https://www.bnr.ro/");

// Mailboxes
inline const QString OfficeMailbox = QStringLiteral("office@example.com");
inline const QString ServiceMailbox = QStringLiteral("suport@example.com");

// The About box's link
inline const QString AboutLink = TeamSite;

// The text handed to the desktop for a new message to a mailbox, subject and
// body empty. No blank after "mailto:": it is not part of an address and some
// mail programs would take it into the address.
inline QString mailTo(const QString& mailbox)
{
    return QStringLiteral("mailto:") + mailbox + QStringLiteral("?subject=&body=");
}

// The maker's slogan, in the footer of the company site's screen tip.
inline const QString Slogan =
    QStringLiteral("Soft de contabilitate pentru birouri care lucreaza in fiecare zi");

} // namespace ShortcutTargets
