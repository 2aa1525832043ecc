#pragma once

#include "catalogue/Link.h"
#include "catalogue/VirtualTable.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

// Shared by the catalogue tests: an explicit collation, and links written as one line of text
// so that a case table can state them and a failure shows them.

inline QCollator englishCollator()
{
    return QCollator(QLocale(QLocale::English, QLocale::UnitedStates));
}

inline const QString Absent = QStringLiteral("<absent>");

// The five stored fields joined by "|", an absent one shown as <absent>.
inline QString describe(const Link& link)
{
    QStringList fields;
    for (int field = 0; field < Link::StoredFieldCount; ++field)
        fields << link.value(Link::Field(field)).value_or(Absent);
    return fields.join(u'|');
}

inline QStringList describe(const std::vector<Link>& links)
{
    QStringList lines;
    for (const Link& link : links)
        lines << describe(link);
    return lines;
}

inline QStringList describe(const VirtualTable& table)
{
    QStringList lines;
    for (int row = 0; row < table.recordCount(); ++row)
        lines << describe(table.link(row));
    return lines;
}

// The version labels in catalogue order.
inline QStringList labels(const VirtualTable& table)
{
    QStringList result;
    for (int row = 0; row < table.recordCount(); ++row)
        result << table.link(row).value(Link::Versiunea).value_or(Absent);
    return result;
}

// A link with the given label (Absent leaves it absent) and name.
inline Link makeLink(const QString& label, const QString& name = QString())
{
    Link link;
    if (label != Absent)
        link.setValue(Link::Versiunea, label);
    if (!name.isNull())
        link.setValue(Link::Denumire, name);
    return link;
}

// Adds a link the way the editor does: insert, assign, post.
inline void postLink(VirtualTable& table, const QString& label, const QString& name = QString())
{
    table.insert();
    if (label != Absent)
        table.setFieldByName(u"Versiunea", label);
    if (!name.isNull())
        table.setFieldByName(u"Denumire", name);
    table.post();
}
