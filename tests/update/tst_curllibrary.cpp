// libcurl is loaded by the first transfer, not linked: a library that is missing or is not
// libcurl must leave no entry point to call, and the one the program was built against must
// give them all.

#include "update/CurlLibrary.h"

#include <QtTest>

class TestCurlLibrary : public QObject
{
    Q_OBJECT
private slots:
    void refusedLibraries_data();
    void refusedLibraries();
    void systemLibraryGivesEveryEntryPoint();
};

void TestCurlLibrary::refusedLibraries_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("errorNames");

    QTest::newRow("missing") << QStringLiteral("libstartora-no-such-curl.so.4")
                             << QStringLiteral("libstartora-no-such-curl");
#ifdef Q_OS_WIN
    QTest::newRow("not libcurl") << QStringLiteral("kernel32.dll")
                                 << QStringLiteral("curl_global_init");
#else
    QTest::newRow("not libcurl") << QStringLiteral("libz.so.1")
                                 << QStringLiteral("curl_global_init");
#endif
}

void TestCurlLibrary::refusedLibraries()
{
    QFETCH(QString, fileName);
    QFETCH(QString, errorNames);

    const CurlLibrary library(fileName);
    QVERIFY(!library.loaded());
    QVERIFY2(library.errorString().contains(errorNames), qPrintable(library.errorString()));
    QVERIFY(!library.global_init);
    QVERIFY(!library.easy_init);
    QVERIFY(!library.url_set);
}

void TestCurlLibrary::systemLibraryGivesEveryEntryPoint()
{
    const CurlLibrary* library = CurlLibrary::instance();
    QVERIFY(library);
    QVERIFY(library->loaded());
    QVERIFY(library->errorString().isEmpty());
    QCOMPARE(CurlLibrary::instance(), library);
    // Each one answers as libcurl does.
    CURL* easy = library->easy_init();
    QVERIFY(easy);
    QCOMPARE(library->easy_setopt(easy, CURLOPT_URL, "https://localhost/"), CURLE_OK);
    char* url = nullptr;
    QCOMPARE(library->easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url), CURLE_OK);
    QCOMPARE(QByteArray(url), QByteArray("https://localhost/"));
    library->easy_cleanup(easy);
}

QTEST_GUILESS_MAIN(TestCurlLibrary)
#include "tst_curllibrary.moc"
