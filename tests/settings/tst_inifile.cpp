#include "settings/ColorScheme.h"
#include "settings/IniFile.h"

#include "core/Errors.h"
#include "core/TextCodec8.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("value");
        const QString missing = QStringLiteral("<default>");
        QTest::newRow("empty file") << QByteArray() << missing;
        QTest::newRow("plain") << QByteArray("[BRNV]\r\nSkin=Silver\r\n") << "Silver";
        QTest::newRow("no line end") << QByteArray("[BRNV]\nSkin=Black") << "Black";
        QTest::newRow("other case") << QByteArray("[brnv]\nskin=Black\n") << "Black";
        QTest::newRow("blanks around")
            << QByteArray("  [ BRNV ]  \n  Skin  =  Silver  \n") << "Silver";
        QTest::newRow("empty value") << QByteArray("[BRNV]\nSkin=\n") << "";
        QTest::newRow("quoted value") << QByteArray("[BRNV]\nSkin=\"Black\"\n") << "Black";
        QTest::newRow("value case kept") << QByteArray("[BRNV]\nSkin=silver\n") << "silver";
        QTest::newRow("key in other section")
            << QByteArray("[Other]\nSkin=Black\n[BRNV]\nColour=1\n") << missing;
        QTest::newRow("section missing") << QByteArray("[Other]\nSkin=Black\n") << missing;
        QTest::newRow("first of two sections counts")
            << QByteArray("[BRNV]\nA=1\n[X]\n[BRNV]\nSkin=Black\n") << missing;
        QTest::newRow("first of two keys counts")
            << QByteArray("[BRNV]\nSkin=Black\nSkin=Silver\n") << "Black";
        QTest::newRow("lone CR lines") << QByteArray("[BRNV]\rSkin=Silver\r") << "Silver";
        QTest::newRow("equals in value") << QByteArray("[BRNV]\nSkin=a=b\n") << "a=b";
        QTest::newRow("line without equals sign")
            << QByteArray("[BRNV]\nSkin\nSkin=Black\n") << "Black";
        QTest::newRow("only a line without equals sign") << QByteArray("[BRNV]\nSkin\n") << missing;
        QTest::newRow("comment lines")
            << QByteArray("; written by hand\n[BRNV]\n;Skin=Black\n# Skin=Black\nSkin=Silver\n")
            << "Silver";
        QTest::newRow("byte-order mark before the section")
            << QByteArray("\xEF\xBB\xBF[BRNV]\r\nSkin=Silver\r\n") << "Silver";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, value);
        QCOMPARE(IniFile::readString(content, QStringLiteral("BRNV"), QStringLiteral("Skin"),
                                     QStringLiteral("<default>")),
                 value);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << QByteArray("[BRNV]\r\nSkin=Blue\r\n");
        QTest::newRow("replace keeps the rest byte for byte")
            << QByteArray("; note\r\n[Main]\r\nA = 1 \r\n\r\n[brnv]\r\nSKIN = Black\r\nOther=x\r\n")
            << QByteArray("; note\r\n[Main]\r\nA = 1 \r\n\r\n[brnv]\r\nSkin=Blue\r\nOther=x\r\n");
        QTest::newRow("key added to existing section before the blank line")
            << QByteArray("[BRNV]\nOther=x\n\n[Next]\nB=2\n")
            << QByteArray("[BRNV]\nOther=x\nSkin=Blue\n\n[Next]\nB=2\n");
        QTest::newRow("section appended, LF kept")
            << QByteArray("[Main]\nA=1\n") << QByteArray("[Main]\nA=1\n[BRNV]\nSkin=Blue\n");
        QTest::newRow("last line without line end")
            << QByteArray("[Main]\r\nA=1")
            << QByteArray("[Main]\r\nA=1\r\n[BRNV]\r\nSkin=Blue\r\n");
        QTest::newRow("section as last line")
            << QByteArray("[BRNV]") << QByteArray("[BRNV]\r\nSkin=Blue\r\n");
        QTest::newRow("empty value replaced")
            << QByteArray("[BRNV]\r\nSkin=\r\n") << QByteArray("[BRNV]\r\nSkin=Blue\r\n");
        QTest::newRow("byte-order mark kept, section found after it")
            << QByteArray("\xEF\xBB\xBF[BRNV]\r\nSkin=Black\r\n")
            << QByteArray("\xEF\xBB\xBF[BRNV]\r\nSkin=Blue\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray written = IniFile::writeString(
            before, QStringLiteral("BRNV"), QStringLiteral("Skin"), QStringLiteral("Blue"));
        QCOMPARE(written, after);
        QCOMPARE(IniFile::readString(written, QStringLiteral("BRNV"), QStringLiteral("Skin"), {}),
                 QStringLiteral("Blue"));
    }

    void encoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("after");

        const QString romanian = QString::fromUtf8("Albastru-\u0103\u00ee\u00e2");
        const QByteArray utf8 = romanian.toUtf8();
        const QByteArray mark("\xEF\xBB\xBF");
        // Saved as UTF-8 with the mark (Notepad's "UTF-8"): UTF-8 on every system, Windows too,
        // both ways.
        QTest::newRow("marked UTF-8")
            << mark + "[BRNV]\r\nSkin=" + utf8 + "\r\n"
            << romanian << romanian << mark + "[BRNV]\r\nSkin=" + utf8 + "\r\n";
        QTest::newRow("marked UTF-8, written")
            << mark + "[BRNV]\r\nSkin=Blue\r\n"
            << QStringLiteral("Blue") << romanian << mark + "[BRNV]\r\nSkin=" + utf8 + "\r\n";
        // Without the mark: the system's 8-bit code page (the ANSI code page on Windows).
        const QByteArray local = encode8(romanian);
        QTest::newRow("system code page")
            << "[BRNV]\r\nSkin=" + local + "\r\n"
            << romanian << romanian << "[BRNV]\r\nSkin=" + local + "\r\n";
        QTest::newRow("system code page, written")
            << QByteArray("[BRNV]\r\nSkin=Blue\r\n") << QStringLiteral("Blue") << romanian
            << "[BRNV]\r\nSkin=" + local + "\r\n";
        // Bytes that are text in no encoding the system knows come back as they were.
        QTest::newRow("bytes kept")
            << QByteArray("[BRNV]\r\nSkin=\xC3\xE3\x81\r\n") << decode8("\xC3\xE3\x81")
            << decode8("\xC3\xE3\x81") << QByteArray("[BRNV]\r\nSkin=\xC3\xE3\x81\r\n");
    }
    void encoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, read);
        QFETCH(QString, written);
        QFETCH(QByteArray, after);
        QCOMPARE(IniFile::readString(before, QStringLiteral("BRNV"), QStringLiteral("Skin"), {}),
                 read);
        QCOMPARE(
            IniFile::writeString(before, QStringLiteral("BRNV"), QStringLiteral("Skin"), written),
            after);
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QCOMPARE(ColorSchemes::readSetting(folder), QStringLiteral("Blue"));
        ColorSchemes::saveSetting(folder, QStringLiteral("Silver"));
        QFile file(folder + QStringLiteral("config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[BRNV]\r\nSkin=Silver\r\n"));
        QCOMPARE(ColorSchemes::readSetting(folder), QStringLiteral("Silver"));
    }

#ifdef Q_OS_UNIX
    void unwritableFolderRaisesAndKeepsOldFile()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        ColorSchemes::saveSetting(folder, QStringLiteral("Black"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        try {
            ColorSchemes::saveSetting(folder, QStringLiteral("Silver"));
            QFAIL("the write did not fail");
        } catch (const Error& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Unable to write to ") + folder + QStringLiteral("config.ini"));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ColorSchemes::readSetting(folder), QStringLiteral("Black"));
    }
#endif
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
