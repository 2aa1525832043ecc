#include "launch/BridgeEngine.h"

#include "core/Errors.h"
#include "launch/BridgeWire.h"
#include "launch/ConfigNode.h"
#include "launch/LaunchSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <utility>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The engine's "object not found": removing an alias that is not there is no error.
// (DbiDeleteAlias, http://nknabe.dk/database/bde32help/ ; code 0x2208 as the engine reports it.)
constexpr DatabaseEngine::Result ObjectNotFound = 0x2208;

std::string word(DatabaseEngine::OpenMode mode)
{
    return std::string(mode == DatabaseEngine::OpenMode::ReadOnly ? BridgeWire::ReadOnly
                                                                  : BridgeWire::ReadWrite);
}

std::string word(DatabaseEngine::ConfigScope scope)
{
    switch (scope) {
    case DatabaseEngine::ConfigScope::Persistent:
        return std::string(BridgeWire::Persistent);
    case DatabaseEngine::ConfigScope::Session:
        return std::string(BridgeWire::Session);
    case DatabaseEngine::ConfigScope::All:
        break;
    }
    return std::string(BridgeWire::All);
}

std::string word(DatabaseEngine::RecordLock lock)
{
    switch (lock) {
    case DatabaseEngine::RecordLock::None:
        return std::string(BridgeWire::NoLock);
    case DatabaseEngine::RecordLock::Read:
        return std::string(BridgeWire::ReadLock);
    case DatabaseEngine::RecordLock::Write:
        break;
    }
    return std::string(BridgeWire::WriteLock);
}

} // namespace

BridgeEngine::BridgeEngine(QString program, QStringList arguments, int answerTimeoutMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_timeoutMs(answerTimeoutMs)
{}

BridgeEngine::~BridgeEngine()
{
    if (isRunning())
        finish();
}

QString BridgeEngine::defaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(LaunchSettings::BridgeProgramName.toString());
}

bool BridgeEngine::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

DatabaseEngine::ConfigScope BridgeEngine::ConfigMode()
{
    // A session left by a launch that ended without Close is not reused: the new launch starts
    // from a fresh engine.
    if (isRunning())
        finish();
    start();
    sessionCall({std::string(BridgeWire::ConfigMode)});
    return ConfigScope::All;
}

void BridgeEngine::DeleteAlias(const QString& name)
{
    sessionCall({std::string(BridgeWire::DeleteAlias), utf8(name)}, ObjectNotFound);
}

void BridgeEngine::AddStandardAlias(const QString& name, const QString& path, const QString& driver)
{
    sessionCall({std::string(BridgeWire::AddStandardAlias), utf8(name), utf8(path), utf8(driver)});
}

void BridgeEngine::SaveConfigFile()
{
    sessionCall({std::string(BridgeWire::SaveConfigFile)});
}

void BridgeEngine::Close()
{
    sessionCall({std::string(BridgeWire::Close)});
    finish();
}

DatabaseEngine::Result BridgeEngine::DbiInit()
{
    return dbiCall({std::string(BridgeWire::DbiInit)});
}

DatabaseEngine::Result BridgeEngine::DbiOpenCfgInfoList(OpenMode mode, ConfigScope scope,
                                                        const QString& path, Handle& list)
{
    list = NoHandle;
    Answer answer;
    const Result code =
        dbiCall({std::string(BridgeWire::DbiOpenCfgInfoList), word(mode), word(scope), utf8(path)},
                1, &answer);
    if (code != Ok)
        return code;
    const std::optional<std::uint32_t> handle = BridgeWire::parseHandle(answer.fields.at(0));
    if (!handle) {
        kill(QStringLiteral("the bridge answered a list handle that is not one"));
        return BridgeFailed;
    }
    list = *handle;
    return Ok;
}

DatabaseEngine::Result BridgeEngine::DbiSetToBegin(Handle list)
{
    return dbiCall({std::string(BridgeWire::DbiSetToBegin), BridgeWire::handleText(list)});
}

DatabaseEngine::Result BridgeEngine::DbiGetNextRecord(Handle list, RecordLock lock,
                                                      ConfigNode& node)
{
    Answer answer;
    const Result code = dbiCall(
        {std::string(BridgeWire::DbiGetNextRecord), BridgeWire::handleText(list), word(lock)}, 2,
        &answer);
    if (code != Ok)
        return code;
    ConfigNode filled;
    try {
        filled.setName(fromUtf8(answer.fields.at(0)));
        filled.setValue(fromUtf8(answer.fields.at(1)));
    } catch (const Error& error) {
        // The bridge read these from a record of the same size; anything else is garbage.
        kill(error.message());
        return BridgeFailed;
    }
    node = filled;
    return Ok;
}

DatabaseEngine::Result BridgeEngine::DbiModifyRecord(Handle list, const ConfigNode& node,
                                                     bool releaseLock)
{
    if (!node.isWellFormed())
        return InvalidNode;
    // The bridge keeps the whole record it last read on this list and changes only its value,
    // so the engine's description, type and flag go back as the engine gave them.
    return dbiCall({std::string(BridgeWire::DbiModifyRecord), BridgeWire::handleText(list),
                    utf8(node.name()), utf8(node.value()),
                    std::string(releaseLock ? BridgeWire::Yes : BridgeWire::No)});
}

DatabaseEngine::Result BridgeEngine::DbiExit()
{
    return dbiCall({std::string(BridgeWire::DbiExit)});
}

void BridgeEngine::start()
{
    m_received.clear();
    m_lastFault.clear();
    m_process = std::make_unique<QProcess>();
    // What the bridge says on its error output is for a person running it by hand.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments);
    m_process->start(QIODevice::ReadWrite);
    if (!m_process->waitForStarted(m_timeoutMs)) {
        const QString why = QStringLiteral("the engine bridge %1 cannot be started: %2")
                                .arg(QDir::toNativeSeparators(m_program), m_process->errorString());
        kill(why);
        throw Error(why);
    }
}

std::optional<BridgeEngine::Answer> BridgeEngine::exchange(const std::vector<std::string>& request,
                                                           std::size_t answerFields)
{
    if (!isRunning()) {
        if (m_lastFault.isEmpty())
            m_lastFault = QStringLiteral("the engine bridge is not running");
        return std::nullopt;
    }
    const std::string line = BridgeWire::join(request);
    if (m_process->write(line.data(), qint64(line.size())) != qint64(line.size())) {
        kill(QStringLiteral("the request could not be handed to the engine bridge"));
        return std::nullopt;
    }
    const QString verb = fromUtf8(request.front());

    // One deadline for the whole answer: a bridge that trickles bytes is as hung as a silent one.
    const QDeadlineTimer deadline(m_timeoutMs);
    qsizetype end = m_received.indexOf('\n');
    while (end < 0) {
        if (std::size_t(m_received.size()) > BridgeWire::MaxLineBytes) {
            kill(QStringLiteral("the engine bridge answered %1 with an endless line").arg(verb));
            return std::nullopt;
        }
        if (m_process->state() == QProcess::NotRunning ||
            !m_process->waitForReadyRead(int(deadline.remainingTime()))) {
            // Whatever the bridge managed to send before it ended still counts.
            m_received += m_process->readAllStandardOutput();
            end = m_received.indexOf('\n');
            if (end >= 0)
                break;
            kill(m_process->state() == QProcess::NotRunning
                     ? QStringLiteral("the engine bridge ended without answering %1").arg(verb)
                     : QStringLiteral("the engine bridge did not answer %1 within %2 ms")
                           .arg(verb)
                           .arg(m_timeoutMs));
            return std::nullopt;
        }
        m_received += m_process->readAllStandardOutput();
        end = m_received.indexOf('\n');
    }
    const QByteArray answerLine = m_received.left(end);
    m_received.remove(0, end + 1);

    const auto garbled = [&] {
        kill(QStringLiteral("the engine bridge answered %1 with \"%2\"")
                 .arg(verb, QString::fromLatin1(answerLine.left(200))));
        return std::nullopt;
    };
    std::optional<std::vector<std::string>> fields =
        BridgeWire::split(std::string_view(answerLine.constData(), std::size_t(answerLine.size())));
    if (!fields || fields->empty())
        return garbled();
    Answer answer;
    if (fields->front() == BridgeWire::Refused) {
        if (fields->size() != 2)
            return garbled();
        answer.refused = true;
        answer.code = BridgeFailed;
        m_lastFault =
            QStringLiteral("the engine bridge refused %1: %2").arg(verb, fromUtf8(fields->at(1)));
        return answer;
    }
    const std::optional<std::uint16_t> code = BridgeWire::parseCode(fields->front());
    if (!code)
        return garbled();
    answer.code = *code;
    // A failed call hands nothing back; a call that worked hands back exactly what it must.
    const std::size_t expected = answer.code == Ok ? answerFields : 0;
    if (fields->size() != expected + 1)
        return garbled();
    answer.fields.assign(fields->begin() + 1, fields->end());
    return answer;
}

void BridgeEngine::sessionCall(const std::vector<std::string>& request, Result accepted)
{
    const std::optional<Answer> answer = exchange(request, 0);
    if (!answer)
        fail(m_lastFault);
    if (answer->refused)
        fail(m_lastFault);
    if (answer->code != Ok && answer->code != accepted)
        fail(QStringLiteral("the database engine refused %1 with code 0x%2")
                 .arg(fromUtf8(request.front()), fromUtf8(BridgeWire::codeText(answer->code))));
}

DatabaseEngine::Result BridgeEngine::dbiCall(const std::vector<std::string>& request,
                                             std::size_t answerFields, Answer* answer)
{
    std::optional<Answer> received = exchange(request, answerFields);
    if (!received)
        return BridgeFailed;
    const Result code = received->code;
    if (answer)
        *answer = std::move(*received);
    return code;
}

void BridgeEngine::finish()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(m_timeoutMs)) {
            kill(QStringLiteral("the engine bridge did not end when asked"));
            return;
        }
    }
    m_process.reset();
}

void BridgeEngine::kill(const QString& why)
{
    m_lastFault = why;
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(m_timeoutMs);
    }
    m_process.reset();
}

void BridgeEngine::fail(const QString& why)
{
    const QString text = QStringLiteral("The database engine cannot be used: %1.").arg(why);
    // The engine may still hold the session: let the bridge end it before the launch gives up.
    finish();
    m_lastFault = why;
    throw Error(text);
}
