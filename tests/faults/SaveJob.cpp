#include "SaveJob.h"

#include "catalogue/ListFile.h"
#include "core/Errors.h"
#include "launch/EmbeddedEngine.h"
#include "launch/LaunchSequence.h"
#include "launch/LaunchSettings.h"
#include "settings/ColorScheme.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include <array>
#include <utility>
#include <vector>

namespace {

// What each variant writes. The texts differ in length as well, so that a mix of the two can
// never pass for either.
struct Contents
{
    QString label;
    int extraLinks; // B has more links than A
    QString skin;
    QString databaseFolder;
    QString networkFolder;
};

const std::array<Contents, 2> Variants{{
    {QStringLiteral("A"), 0, QStringLiteral("Black"), QStringLiteral("D:\\Kaldoria A\\Date"),
     QStringLiteral("\\\\server\\kaldoria\\net A")},
    {QStringLiteral("B"), 1, QStringLiteral("Silver"),
     QStringLiteral("E:\\Kaldoria B\\Baze de date"),
     QStringLiteral("\\\\server\\kaldoria\\retea B")},
}};

const Contents& contents(SaveJob::Variant variant)
{
    return Variants[variant];
}

std::vector<Link> links(SaveJob::Variant variant, int size)
{
    const Contents& c = contents(variant);
    const int count = size + c.extraLinks * (size / 10 + 1);
    std::vector<Link> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        Link link;
        link.setValue(Link::Denumire, QStringLiteral("Firma %1 %2").arg(c.label, number));
        link.setValue(Link::Versiunea, QStringLiteral("%1.%2").arg(c.label, number));
        link.setValue(Link::CaleBD, c.databaseFolder + u'\\' + number);
        link.setValue(Link::CALEEXE, c.databaseFolder + QStringLiteral("\\kaldoria.exe"));
        link.setValue(Link::NETDIR, c.networkFolder);
        result.push_back(std::move(link));
    }
    return result;
}

// lines of filler, a section header every tenth, as other programs leave in a shared INI.
QByteArray iniFiller(const char* where, int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 0)
            text += QByteArray("[") + where + ' ' + QByteArray::number(i / 10) + "]\r\n";
        else
            text += "Key" + QByteArray::number(i) + "=value " + QByteArray::number(i) +
                    " kept as it was\r\n";
    }
    return text;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("cannot seed %1: %2").arg(path, file.errorString()));
}

} // namespace

std::optional<SaveJob::Kind> SaveJob::kindFromName(const QString& name)
{
    for (Kind kind : {Kind::List, Kind::Ini, Kind::Engine}) {
        if (kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QString SaveJob::kindName(Kind kind)
{
    switch (kind) {
    case Kind::List:
        return QStringLiteral("list");
    case Kind::Ini:
        return QStringLiteral("ini");
    case Kind::Engine:
        return QStringLiteral("engine");
    }
    return QString();
}

SaveJob::SaveJob(Kind kind, QString folder, int size)
    : m_kind(kind)
    , m_folder(std::move(folder))
    , m_size(size)
{
    if (m_kind != Kind::List)
        return;
    const QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    for (Variant variant : {A, B}) {
        m_tables[variant] = std::make_unique<VirtualTable>(collator);
        m_tables[variant]->appendLinks(links(variant, m_size));
    }
}

SaveJob::~SaveJob() = default;

QString SaveJob::filePath() const
{
    switch (m_kind) {
    case Kind::List:
        return m_folder + ListFileWrittenName;
    case Kind::Ini:
        return m_folder + ColorSchemes::SettingsFile;
    case Kind::Engine:
        return m_folder + LaunchSettings::EngineFileName.toString();
    }
    return QString();
}

void SaveJob::seed() const
{
    switch (m_kind) {
    case Kind::List:
        QFile::remove(filePath());
        return;
    case Kind::Ini:
        writeBytes(filePath(),
                   "; Settings of the programs in this folder\r\n" + iniFiller("Before", m_size) +
                       "[" + ColorSchemes::Section.toUtf8() + "]\r\n" + ColorSchemes::Key.toUtf8() +
                       "=Blue\r\n" + iniFiller("After", m_size));
        return;
    case Kind::Engine: {
        QFile::remove(filePath());
        EmbeddedEngine engine(filePath());
        engine.ConfigMode();
        for (int i = 0; i < m_size; ++i) {
            engine.AddStandardAlias(QStringLiteral("ARHIVA%1").arg(i, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("D:\\Arhiva\\%1").arg(i),
                                    LaunchSettings::AliasDriver.toString());
        }
        engine.SaveConfigFile();
        engine.Close();
        return;
    }
    }
}

void SaveJob::save(Variant variant, const std::function<void()>& afterWrite) const
{
    const auto written = [&afterWrite] {
        if (afterWrite)
            afterWrite();
    };
    switch (m_kind) {
    case Kind::List:
        writeListFile(filePath(), *m_tables[variant]);
        written();
        return;
    case Kind::Ini:
        ColorSchemes::saveSetting(m_folder, contents(variant).skin);
        written();
        return;
    case Kind::Engine: {
        using namespace LaunchSettings;
        EmbeddedEngine engine(filePath());
        engine.ConfigMode();
        for (const AliasStep& step : AliasSteps) {
            engine.DeleteAlias(step.alias.toString());
            engine.AddStandardAlias(step.alias.toString(),
                                    contents(variant).databaseFolder + step.suffix.toString(),
                                    AliasDriver.toString());
        }
        engine.SaveConfigFile();
        written();
        if (!LaunchSequence::setNetDir(engine, contents(variant).networkFolder))
            throw Error(QStringLiteral("the NET DIR routine failed"));
        written();
        engine.Close();
        return;
    }
    }
}

bool SaveJob::setNetDir(Variant variant) const
{
    EmbeddedEngine engine(filePath());
    return LaunchSequence::setNetDir(engine, contents(variant).networkFolder);
}
