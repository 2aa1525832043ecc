#pragma once

#include "core/Errors.h"
#include "launch/DatabaseEngine.h"
#include "launch/LaunchSequence.h"

#include <QString>
#include <QStringList>

// The engine calls of a launch, in the launch's order, as LaunchSequence makes them, for the
// tests that drive an engine without a window: the bridge's protocol and the real bridge.
namespace EngineLaunch {

inline const QStringList Aliases{QStringLiteral("FIRMAALIAS"), QStringLiteral("LUNAALIAS"),
                                 QStringLiteral("KALDOR"), QStringLiteral("KALDORALIAS")};
inline const QStringList Suffixes{QStringLiteral("\\NEW\\FIRMA"), QStringLiteral("\\NEW\\LUNA"),
                                  QStringLiteral("\\DATA"), QStringLiteral("\\NEW\\DATA")};

// Returns the call that threw, or an empty text when every call went through.
inline QString launch(DatabaseEngine& engine, const QString& database, const QString& network)
{
    QString step = QStringLiteral("ConfigMode");
    try {
        engine.ConfigMode();
        for (qsizetype i = 0; i < Aliases.size(); ++i) {
            step = QStringLiteral("DeleteAlias");
            engine.DeleteAlias(Aliases.at(i));
            step = QStringLiteral("AddStandardAlias");
            engine.AddStandardAlias(Aliases.at(i), database + Suffixes.at(i),
                                    QStringLiteral("PARADOX"));
        }
        step = QStringLiteral("SaveConfigFile");
        engine.SaveConfigFile();
        LaunchSequence::setNetDir(engine, network);
        step = QStringLiteral("Close");
        engine.Close();
    } catch (const Error&) {
        return step;
    }
    return QString();
}

} // namespace EngineLaunch
