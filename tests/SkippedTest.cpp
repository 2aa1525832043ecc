// Stands in for a test program that cannot run on this system, so that the test run still
// lists it, as skipped and with the reason.
#include <QtTest>

class SkippedTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSKIP(STARTORA_SKIP_REASON); }
};

QTEST_APPLESS_MAIN(SkippedTest)
#include "SkippedTest.moc"
