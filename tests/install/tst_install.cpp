// Installs the launcher from this build with `cmake --install`, as its user would, into
// temporary folders, and checks the program folder and the desktop entries it leaves.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString BinaryDir = QStringLiteral(STARTORA_BINARY_DIR);
const QString SourceDir = QStringLiteral(STARTORA_SOURCE_DIR);

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

// The keys of the [Desktop Entry] group, with the escapes of string values undone.
QMap<QString, QString> desktopEntryKeys(const QByteArray& entry)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        if (line.startsWith(u'[')) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0 || line.startsWith(u'#'))
            continue;
        QString value;
        const QString raw = line.mid(equals + 1);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != u'\\' || i + 1 == raw.size()) {
                value += raw.at(i);
                continue;
            }
            const QChar next = raw.at(++i);
            value += next == u's'   ? QChar(u' ')
                     : next == u'n' ? QChar(u'\n')
                     : next == u't' ? QChar(u'\t')
                     : next == u'r' ? QChar(u'\r')
                                    : next;
        }
        keys.insert(line.left(equals).trimmed(), value);
    }
    return keys;
}

// The arguments of an Exec value as a desktop would split them: blanks separate, double
// quotes group, and inside quotes a backslash takes the next character literally.
QStringList execArguments(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void installsProgramFolder_data();
    void installsProgramFolder();
};

void TestInstall::installsProgramFolder_data()
{
    // prefix: inside the temporary folder unless absolute; relativePrefix: given to cmake
    // relative to the working folder (the temporary folder). destDir: inside the temporary
    // folder. menuEntry: what STARTORA_INSTALL_MENU_ENTRY says for this install. expectedMenuEntry:
    // where the menu's copy must land, relative to the temporary folder; empty for nowhere.
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("relativePrefix");
    QTest::addColumn<QString>("destDir");
    QTest::addColumn<QString>("menuEntry");
    QTest::addColumn<bool>("xdgDataHome");
    QTest::addColumn<QString>("expectedMenuEntry");

    QTest::newRow("plain folder, no menu entry") << QStringLiteral("Startora") << false << QString()
                                                 << QStringLiteral("OFF") << true << QString();
    // Every character the Exec key has to quote or escape.
    QTest::newRow("folder with blanks, quotes and shell characters")
        << QStringLiteral("Program Files/Kaldor \"nou\" `v2` $HOME 100% (test)") << false
        << QString() << QStringLiteral("OFF") << true << QString();
    QTest::newRow("folder relative to the working folder")
        << QStringLiteral("apps/./Startora/") << true << QString() << QStringLiteral("OFF") << true
        << QString();
    QTest::newRow("menu entry in XDG_DATA_HOME")
        << QStringLiteral("Startora") << false << QString() << QStringLiteral("ON") << true
        << QStringLiteral("xdg/applications/startora.desktop");
    QTest::newRow("menu entry in the home's data folder")
        << QStringLiteral("Startora") << false << QString() << QStringLiteral("ON") << false
        << QStringLiteral("home/.local/share/applications/startora.desktop");
    QTest::newRow("staged for a package: no menu entry")
        << QStringLiteral("/opt/startora") << false << QStringLiteral("stage")
        << QStringLiteral("ON") << true << QString();
}

void TestInstall::installsProgramFolder()
{
    QFETCH(QString, prefix);
    QFETCH(bool, relativePrefix);
    QFETCH(QString, destDir);
    QFETCH(QString, menuEntry);
    QFETCH(bool, xdgDataHome);
    QFETCH(QString, expectedMenuEntry);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    const QString installPrefix =
        QDir::isAbsolutePath(prefix) ? prefix : QDir::cleanPath(root.filePath(prefix));
    const QString folder =
        destDir.isEmpty() ? installPrefix : root.filePath(destDir) + installPrefix;
    QVERIFY(root.mkpath(QStringLiteral("home")));

    // A home and a data folder of the test's own: nothing may reach the real user's menu.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    if (xdgDataHome)
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("xdg")));
    else
        env.remove(QStringLiteral("XDG_DATA_HOME"));
    if (destDir.isEmpty())
        env.remove(QStringLiteral("DESTDIR"));
    else
        env.insert(QStringLiteral("DESTDIR"), root.filePath(destDir));
    env.insert(QStringLiteral("STARTORA_INSTALL_MENU_ENTRY"), menuEntry);

    QProcess install;
    install.setWorkingDirectory(root.path());
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(STARTORA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), BinaryDir, QStringLiteral("--prefix"),
                   relativePrefix ? prefix : installPrefix});
    QVERIFY(install.waitForFinished(120000));
    const QByteArray log = install.readAll();
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             log.constData());

    // A program folder of its own: the launcher, its icon and its entry, nothing scattered.
    QCOMPARE(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
        QStringList({QStringLiteral("Startora"), QStringLiteral("startora.desktop"),
                     QStringLiteral("startora.svg")}));
    const QFileInfo program(folder + QStringLiteral("/Startora"));
    QVERIFY(program.isExecutable());
    QCOMPARE(program.size(), QFileInfo(BinaryDir + QStringLiteral("/src/app/Startora")).size());
    QCOMPARE(contents(folder + QStringLiteral("/startora.svg")),
             contents(SourceDir + QStringLiteral("/src/ui/resources/icons/app-logo.svg")));

    // The entry names the installed files where they will be, without any staging folder.
    const QString entryPath = folder + QStringLiteral("/startora.desktop");
    const QByteArray entry = contents(entryPath);
    const QMap<QString, QString> keys = desktopEntryKeys(entry);
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Startora"));
    QVERIFY(!keys.value(QStringLiteral("Comment")).isEmpty());
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("Office;Finance;"));
    QCOMPARE(execArguments(keys.value(QStringLiteral("Exec"))),
             QStringList{installPrefix + QStringLiteral("/Startora")});
    QCOMPARE(keys.value(QStringLiteral("Icon")), installPrefix + QStringLiteral("/startora.svg"));

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entryPath});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray findings = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && findings.trimmed().isEmpty(), findings.constData());
    }

    const QStringList menuEntries = {
        root.filePath(QStringLiteral("xdg/applications/startora.desktop")),
        root.filePath(QStringLiteral("home/.local/share/applications/startora.desktop"))};
    for (const QString& path : menuEntries) {
        const bool expected =
            !expectedMenuEntry.isEmpty() && path == root.filePath(expectedMenuEntry);
        QVERIFY2(QFileInfo::exists(path) == expected, qPrintable(path));
        if (expected)
            QCOMPARE(contents(path), entry);
    }
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
