#include "launch/LaunchSequence.h"

#include "catalogue/VirtualTable.h"
#include "core/TextCodec8.h"
#include "launch/ConfigNode.h"
#include "launch/DatabaseEngine.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchView.h"

LaunchSequence::LaunchSequence(DatabaseEngine& engine, LaunchView& view)
    : m_engine(engine)
    , m_view(view)
{}

void LaunchSequence::run(const VirtualTable& catalogue)
{
    if (outerStage(catalogue))
        innerStage();
}

bool LaunchSequence::outerStage(const VirtualTable& catalogue)
{
    using namespace LaunchSettings;
    try {
        // Plain concatenation, as stored: a folder ending in "\" gives a doubled separator, and
        // an absent field stays absent until it is turned into text, which throws.
        for (const AliasStep& step : AliasSteps)
            m_paths.*step.folder =
                (catalogue.fieldByName(DatabaseField) + step.suffix.toString()).toString();
        m_paths.networkFolder = catalogue.fieldByName(NetworkField).toString();
        m_paths.executablePath = catalogue.fieldByName(ExecutableField).toString();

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
    } catch (...) {
        m_view.showPlainMessage(NoLinkMessage.toString());
        return false;
    }
}

void LaunchSequence::innerStage()
{
    using namespace LaunchSettings;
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
        m_view.startExecutable(m_paths.executablePath);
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
