#include "launch/LaunchSequence.h"

#include "catalogue/Link.h"
#include "core/Shell.h"
#include "core/TextCodec8.h"
#include "launch/ConfigNode.h"
#include "launch/DatabaseEngine.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchView.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

LaunchSequence::LaunchSequence(DatabaseEngine& engine, Shell& shell, LaunchView& view)
    : m_engine(engine)
    , m_shell(shell)
    , m_view(view)
{}

void LaunchSequence::run(const Link* link)
{
    if (outerStage(link))
        innerStage();
}

bool LaunchSequence::outerStage(const Link* link)
{
    using namespace LaunchSettings;
    // A link read from a short line of the list file lacks its last fields: it cannot be launched.
    if (!link || !link->value(Link::CaleBD) || !link->value(Link::NETDIR) ||
        !link->value(Link::CALEEXE)) {
        m_view.showPlainMessage(NoLinkMessage.toString());
        return false;
    }

    // Plain concatenation, as stored: a folder ending in "\" gives a doubled separator.
    const QString database = *link->value(Link::CaleBD);
    for (const AliasStep& step : AliasSteps)
        m_paths.*step.folder = database + step.suffix.toString();
    m_paths.networkFolder = *link->value(Link::NETDIR);
    m_paths.executablePath = *link->value(Link::CALEEXE);

    // Cutting the folder to fit the engine would send this workstation's network control
    // files elsewhere while other users keep the full folder, so refuse it before any change.
    if (!ConfigNode::fitsValue(m_paths.networkFolder)) {
        // What a letter with a diacritic costs is the system's 8-bit text's to say.
        const bool twoByteLetters = encode8(u"\u0103").size() > 1;
        m_view.showPlainMessage(twoByteLetters ? NetDirTooLongMessage.toString()
                                               : NetDirTooLongSingleByteMessage.toString());
        return false;
    }
    m_view.setStatusText(StatusRunning.toString());
    return true;
}

void LaunchSequence::innerStage()
{
    using namespace LaunchSettings;
    // Without its program the link's folders would be handed to the engine for nothing and the
    // launcher would close as if it had started: it stays open and says so. A relative path is
    // looked up in the current folder, as the shell starts it.
    if (!QFileInfo(m_paths.executablePath).isFile()) {
        m_view.showPlainMessage(EngineFailedMessage.toString());
        return;
    }
    // The engine takes its folders in the system's 8-bit code page. A folder that the code page
    // cannot hold would reach it with other letters in their place and name another folder, so
    // the engine is left as it is.
    const bool engineCanHoldThePaths =
        std::all_of(std::begin(AliasSteps), std::end(AliasSteps),
                    [this](const AliasStep& step) { return encodable8(m_paths.*step.folder); }) &&
        encodable8(m_paths.networkFolder);
    if (!engineCanHoldThePaths) {
        m_view.showPlainMessage(EngineFailedMessage.toString());
        return;
    }
    try {
        m_engine.ConfigMode();
        for (const AliasStep& step : AliasSteps) {
            const QString alias = step.alias.toString();
            m_view.setProgressPosition(step.progress);
            m_view.setProgressText(step.progressText.toString());
            // Removed first, so that a second launch points the alias at the new folder.
            m_engine.DeleteAlias(alias);
            m_engine.AddStandardAlias(alias, m_paths.*step.folder, AliasDriver.toString());
        }
        m_engine.SaveConfigFile();
        setNetDir(m_engine, m_paths.networkFolder);
        m_view.setProgressPosition(NetDirProgress);
        m_view.setProgressText(NetDirProgressText.toString());
        m_view.setProgressText(ProgramProgressText.toString());
        m_view.setProgressPosition(FinalProgress);
        m_engine.Close();
        if (!m_shell.open(m_paths.executablePath)) {
            m_view.showPlainMessage(EngineFailedMessage.toString());
            return;
        }
        m_view.enableTimer1();
    } catch (...) {
        m_view.showPlainMessage(EngineFailedMessage.toString());
    }
}

bool LaunchSequence::setNetDir(DatabaseEngine& engine, const QString& folder)
{
    using namespace LaunchSettings;
    try {
        // This starts the engine a second time while the session still holds it; when that
        // fails there is nothing to end.
        if (engine.DbiInit() != DatabaseEngine::Ok)
            return true;
        DatabaseEngine::Handle list = DatabaseEngine::NoHandle;
        if (engine.DbiOpenCfgInfoList(DatabaseEngine::OpenMode::ReadWrite,
                                      DatabaseEngine::ConfigScope::Persistent,
                                      ParadoxInitPath.toString(), list) == DatabaseEngine::Ok &&
            engine.DbiSetToBegin(list) == DatabaseEngine::Ok) {
            ConfigNode node;
            while (engine.DbiGetNextRecord(list, DatabaseEngine::RecordLock::Read, node) ==
                   DatabaseEngine::Ok) {
                // Only the ASCII letters have a case in the engine's names. Qt folds no other
                // letter onto one of "NET DIR" (just U+017F and U+212A fold onto ASCII, to s and
                // k), so its case-insensitive comparison is exactly that here.
                if (node.name().compare(NetDirName, Qt::CaseInsensitive) == 0) {
                    node.setValue(folder);
                    engine.DbiModifyRecord(list, node, true);
                    break;
                }
            }
        }
        // Ending the engine drops the list with it.
        engine.DbiExit();
        return true;
    } catch (...) {
        return false;
    }
}
