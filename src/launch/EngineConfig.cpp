#include "launch/EngineConfig.h"

#include "core/Errors.h"
#include "core/TextCodec8.h"
#include "launch/LaunchSettings.h"

#include <algorithm>

namespace {

const QString FileHeader = QStringLiteral(
    "# Configuration of the database engine embedded in Startora.\n"
    "# [\\PATH\\OF\\NODE] opens a node; each NAME=VALUE line below it is one of its values,\n"
    "# taken exactly as written up to the end of the line. The engine rewrites this file\n"
    "# whole when it saves, so comments added by hand are not kept.\n");

bool samePath(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(QStringView path, QStringView root)
{
    return path.size() > root.size() && path.startsWith(root, Qt::CaseInsensitive) &&
           path[root.size()] == u'\\';
}

// A line break would start a new line of the file, and a NUL is where 8-bit text ends for
// the configuration functions.
void refuseBreaks(QStringView text, const char* what)
{
    for (QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::Null)
            throw Error(QStringLiteral("The engine configuration cannot hold a %1 with a line "
                                       "break or a NUL character.")
                            .arg(QLatin1StringView(what)));
    }
}

} // namespace

EngineConfig EngineConfig::defaults()
{
    using namespace LaunchSettings;
    const QString init = ParadoxInitPath.toString();
    EngineConfig config;
    config.setValue(init, QStringLiteral("VERSION"), QStringLiteral("4.0"));
    config.setValue(init, QStringLiteral("TYPE"), QStringLiteral("FILE"));
    config.setValue(init, QStringLiteral("LANGDRIVER"), QStringLiteral("ascii"));
    config.setValue(init, QStringLiteral("BLOCK SIZE"), QStringLiteral("2048"));
    config.setValue(init, QStringLiteral("FILL FACTOR"), QStringLiteral("95"));
    config.setValue(init, QStringLiteral("LEVEL"), QStringLiteral("4"));
    config.setValue(init, QStringLiteral("STRICTINTEGRTY"), QStringLiteral("TRUE"));
    config.setValue(init, NetDirName.toString(), QString());
    return config;
}

EngineConfig EngineConfig::parse(QByteArrayView text)
{
    EngineConfig config;
    Node* current = nullptr;
    auto parseLine = [&config, &current](const QString& line) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            return;
        if (line.startsWith(u'[')) {
            if (line.size() < 2 || !line.endsWith(u']'))
                throw Error(QStringLiteral("a node line must end with \"]\"."));
            const QString path = line.mid(1, line.size() - 2);
            checkPath(path);
            if (config.find(path))
                throw Error(QStringLiteral("the node %1 appears twice.").arg(path));
            config.m_nodes.append(Node{path, {}});
            current = &config.m_nodes.last();
            return;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            throw Error(QStringLiteral("expected [\\PATH] or NAME=VALUE."));
        if (!current)
            throw Error(QStringLiteral("a value comes before the first node."));
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        checkName(name);
        checkValue(value);
        const bool duplicate =
            std::any_of(current->values.cbegin(), current->values.cend(),
                        [&name](const ConfigValue& v) { return samePath(v.name, name); });
        if (duplicate)
            throw Error(
                QStringLiteral("the value %1 appears twice in %2.").arg(name, current->path));
        current->values.append(ConfigValue{name, value});
    };

    qsizetype lineNumber = 0;
    qsizetype start = 0;
    // Some editors put a byte-order mark before the first line when they save.
    if (text.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView bytes = text.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Files edited on Windows end their lines with CR LF; a value never holds a CR.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        try {
            parseLine(decode8(bytes));
        } catch (const Error& error) {
            throw Error(QStringLiteral("Line %1 of the engine configuration file: %2")
                            .arg(lineNumber)
                            .arg(error.message()));
        }
    }
    return config;
}

QByteArray EngineConfig::toText() const
{
    QString text = FileHeader;
    for (const Node& node : m_nodes) {
        text += QLatin1StringView("\n[") + node.path + QLatin1StringView("]\n");
        for (const ConfigValue& v : node.values)
            text += v.name + u'=' + v.value + u'\n';
    }
    return encode8(text);
}

QStringList EngineConfig::paths() const
{
    QStringList result;
    result.reserve(m_nodes.size());
    for (const Node& node : m_nodes)
        result.append(node.path);
    return result;
}

bool EngineConfig::contains(QStringView path) const
{
    return find(path) != nullptr;
}

bool EngineConfig::containsTree(QStringView path) const
{
    return std::any_of(m_nodes.cbegin(), m_nodes.cend(), [path](const Node& node) {
        return samePath(node.path, path) || isBelow(node.path, path);
    });
}

QList<ConfigValue> EngineConfig::values(QStringView path) const
{
    const Node* node = find(path);
    return node ? node->values : QList<ConfigValue>();
}

std::optional<QString> EngineConfig::value(QStringView path, QStringView name) const
{
    if (const Node* node = find(path)) {
        for (const ConfigValue& v : node->values) {
            if (samePath(v.name, name))
                return v.value;
        }
    }
    return std::nullopt;
}

void EngineConfig::setValue(const QString& path, const QString& name, const QString& value)
{
    checkPath(path);
    checkName(name);
    checkValue(value);
    auto node = std::find_if(m_nodes.begin(), m_nodes.end(),
                             [&path](const Node& n) { return samePath(n.path, path); });
    if (node == m_nodes.end()) {
        m_nodes.append(Node{path, {}});
        node = m_nodes.end() - 1;
    }
    for (ConfigValue& v : node->values) {
        if (samePath(v.name, name)) {
            v.value = value;
            return;
        }
    }
    node->values.append(ConfigValue{name, value});
}

qsizetype EngineConfig::removeTree(QStringView path)
{
    return m_nodes.removeIf(
        [path](const Node& node) { return samePath(node.path, path) || isBelow(node.path, path); });
}

void EngineConfig::checkPath(QStringView path)
{
    refuseBreaks(path, "node path");
    // Each step of the path must be named: "\A\\B" or "\A\" would address nothing.
    if (!path.startsWith(u'\\') || path.endsWith(u'\\') || path.contains(u"\\\\"))
        throw Error(QStringLiteral("\"%1\" is not a node path of the engine configuration: it "
                                   "must start with \"\\\" and name every step.")
                        .arg(path.toString()));
}

void EngineConfig::checkName(QStringView name)
{
    refuseBreaks(name, "name");
    // The first "=" ends the name, and "#" or "[" at the start of a line mean a comment or a node.
    if (name.isEmpty() || name.contains(u'=') || name.startsWith(u'#') || name.startsWith(u'['))
        throw Error(QStringLiteral("\"%1\" is not a value name of the engine configuration: it "
                                   "must not be empty, hold \"=\" or start with \"#\" or \"[\".")
                        .arg(name.toString()));
}

void EngineConfig::checkValue(QStringView value)
{
    refuseBreaks(value, "value");
}

const EngineConfig::Node* EngineConfig::find(QStringView path) const
{
    auto node = std::find_if(m_nodes.cbegin(), m_nodes.cend(),
                             [path](const Node& n) { return samePath(n.path, path); });
    return node == m_nodes.cend() ? nullptr : &*node;
}
