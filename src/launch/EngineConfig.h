#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One named value of a configuration node.
struct ConfigValue
{
    QString name;
    QString value;

    bool operator==(const ConfigValue&) const = default;
};

// The embedded engine's persistent configuration: a tree of nodes addressed by paths such as
// "\DRIVERS\PARADOX\INIT", each holding named values in the order they were added. Paths and
// names are matched without regard to case and keep the spelling they were first given.
//
// Its file form is plain text, one line each:
//     [\DATABASES\FIRMAALIAS\DB INFO]     opens a node
//     PATH=D:\Firma\NEW\FIRMA             a value of that node, everything after the first "="
//     # ...                               a comment; blank lines are skipped too
// Nothing is quoted or escaped, so a value is written and read back exactly as given.
class EngineConfig
{
public:
    // What a new engine starts from: the Paradox driver's settings, no aliases.
    static EngineConfig defaults();
    // Throws Error naming the first line that is not one of the forms above.
    static EngineConfig parse(QByteArrayView text);
    QByteArray toText() const;

    QStringList paths() const;
    bool contains(QStringView path) const;
    // True when the node or any node below it exists.
    bool containsTree(QStringView path) const;
    // Empty for a node that does not exist.
    QList<ConfigValue> values(QStringView path) const;
    std::optional<QString> value(QStringView path, QStringView name) const;

    // Adds the node and the value when missing. Throws Error, changing nothing, for a path, name
    // or value the file form cannot hold.
    void setValue(const QString& path, const QString& name, const QString& value);
    // Removes the node and every node below it; returns how many nodes went.
    qsizetype removeTree(QStringView path);

    // Each throws Error when the text would change the file's structure.
    static void checkPath(QStringView path);
    static void checkName(QStringView name);
    static void checkValue(QStringView value);

    bool operator==(const EngineConfig&) const = default;

private:
    struct Node
    {
        QString path;
        QList<ConfigValue> values;

        bool operator==(const Node&) const = default;
    };

    const Node* find(QStringView path) const;

    QList<Node> m_nodes;
};
