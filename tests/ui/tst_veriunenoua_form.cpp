#include "core/TextCodec8.h"
#include "ui/AnimateGauge.h"
#include "ui/Tveriunenoua_form.h"
#include "update/TestServer.h"
#include "update/UpdateSettings.h"
#include "update/VersionCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "update/TestFiles.h"

#include <fstream>
#include <iterator>
#include <memory>

class TestVeriunenouaForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout();
    void hostileVersionFileShownAsText_data();
    void hostileVersionFileShownAsText();
    void percentage_data();
    void percentage();
    void showFetchesKitList_data();
    void showFetchesKitList();
    void kitOfOneOpensItAndEndsLauncher();
    void codePageBytesSurvive();
    void failedFileStalls();
    void kitFolderCannotBeMadeStalls();
    void unsafeNamesStayInsideVersionFolder_data();
    void unsafeNamesStayInsideVersionFolder();
    void unsafeVersionCreatesNothing();
    void emptyKitList();
    void closedBeforeUpgrade();
    void closedDuringDownloadStillFinishes();
    void launcherEndsDuringDownload();

private:
    std::unique_ptr<Tveriunenoua_form> makeForm(const QString& newVersion = "2.03");
    template <typename T> T* child(const char* name) const
    {
        return m_form ? m_form->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    void showForm(Tveriunenoua_form* form);

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<Tveriunenoua_form> m_form;
    QStringList m_opened;
    int m_mainClosed = 0;
    // What the window asked of the launcher, in order, and when it closed the main window.
    QStringList m_requests;
    QElapsedTimer m_clock;
    qint64 m_mainClosedAt = -1;
};

void TestVeriunenouaForm::init()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->isRunning());
    UpdateSettings::setUpdateBaseUrl(m_server->baseUrl());
    m_temp = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>();
    m_opened.clear();
    m_mainClosed = 0;
    m_requests.clear();
    m_clock.start();
    m_mainClosedAt = -1;
}

void TestVeriunenouaForm::cleanup()
{
    m_form.reset();
    m_server.reset();
}

std::unique_ptr<Tveriunenoua_form> TestVeriunenouaForm::makeForm(const QString& newVersion)
{
    Tveriunenoua_form::Hooks hooks;
    hooks.ownVersion = [] {
        return QStringLiteral("2.02");
    };
    hooks.newVersion = [newVersion] {
        return newVersion;
    };
    hooks.programFolder = m_program->path() + "/";
    hooks.tempFolder = m_temp->path() + "/";
    hooks.shellOpen = [this](const QString& path) {
        m_opened << path;
        m_requests << QStringLiteral("open");
    };
    hooks.closeMainWindow = [this] {
        ++m_mainClosed;
        m_requests << QStringLiteral("close main window");
        m_mainClosedAt = m_clock.elapsed();
    };
    return std::make_unique<Tveriunenoua_form>(hooks);
}

void TestVeriunenouaForm::showForm(Tveriunenoua_form* form)
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestVeriunenouaForm::layout()
{
    m_form = makeForm();
    QCOMPARE(m_form->objectName(), QStringLiteral("veriunenoua_form"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("  Versiune Noua"));
    QCOMPARE(m_form->size(), QSize(418, 118));
    QVERIFY(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(m_form->windowType(), Qt::Tool);
    QCOMPARE(m_form->windowModality(), Qt::NonModal);

    const QList<std::pair<const char*, QRect>> places{
        {"Label2", {8, 13, 186, 21}},          {"Gauge1", {200, 14, 210, 20}},
        {"Label1", {8, 40, 186, 21}},          {"bsSkinAnimateGauge1", {200, 40, 210, 20}},
        {"bsSkinButton1", {152, 79, 113, 25}}, {"ListBox1", {144, 158, 121, 97}}};
    for (const auto& [name, place] : places) {
        auto* widget = child<QWidget>(name);
        QVERIFY2(widget, name);
        QCOMPARE(widget->geometry(), place);
    }
    QCOMPARE(child<QPushButton>("bsSkinButton1")->text(), QStringLiteral("Upgrade"));
    QCOMPARE(child<QProgressBar>("Gauge1")->text(), QStringLiteral("0%"));
    QVERIFY(!child<QListWidget>("ListBox1")->isVisibleTo(m_form.get()));
    auto* timer = child<QTimer>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isActive());
}

void TestVeriunenouaForm::hostileVersionFileShownAsText_data()
{
    QTest::addColumn<QByteArray>("versionFile");

    // %1 is the address of a picture on the local disk.
    QTest::newRow("error page") << QByteArray("<html><body><h1>404 Not Found</h1></body></html>");
    QTest::newRow("heading") << QByteArray("<h1>2.03</h1>\r\nmore");
    QTest::newRow("added lines") << QByteArray("2.03<br>2.04<br>2.05");
    QTest::newRow("local picture") << QByteArray("<img src=\"%1\">2.03");
    QTest::newRow("entity") << QByteArray("<b>2.03</b> &lt;beta&gt;");
}

// The server's version text is shown as the text it is: markup in it is neither rendered nor
// followed to a local file.
void TestVeriunenouaForm::hostileVersionFileShownAsText()
{
    QFETCH(QByteArray, versionFile);
    const QString picture = m_temp->filePath(QStringLiteral("red.png"));
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    versionFile.replace("%1", QUrl::fromLocalFile(picture).toEncoded());
    m_server->setBody("/VER.txt", versionFile.toStdString());
    m_server->setBody("/Upgrade.txt", "setup.exe\r\n");

    const VersionCheckResult check = checkVersion(m_temp->path() + "/", QStringLiteral("2.02"));
    QVERIFY(check.fetched);
    const QByteArray firstLine = versionFile.split('\r').first();
    QCOMPARE(check.newVersion, QString::fromUtf8(firstLine));

    m_form = makeForm(check.newVersion);
    showForm(m_form.get());
    auto* label = child<QLabel>("Label2");
    QCOMPARE(label->text(), QStringLiteral("  Noua versiune: ") + check.newVersion);
    // What the label shows is what it shows when told the text is plain.
    const QImage shown = label->grab().toImage();
    label->setTextFormat(Qt::PlainText);
    QCOMPARE(label->grab().toImage(), shown);
}

void TestVeriunenouaForm::percentage_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("2 of 3 rounds down") << 3 << 2 << "66%";
    QTest::newRow("1 of 3") << 3 << 1 << "33%";
    QTest::newRow("6 of 7 rounds down") << 7 << 6 << "85%";
    QTest::newRow("199 of 200") << 200 << 199 << "99%";
    QTest::newRow("all") << 3 << 3 << "100%";
}

void TestVeriunenouaForm::percentage()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);
    m_form = makeForm();
    auto* gauge = child<QProgressBar>("Gauge1");
    gauge->setMaximum(maximum);
    gauge->setValue(value);
    QCOMPARE(gauge->text(), text);
}

void TestVeriunenouaForm::showFetchesKitList_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QByteArray>("kitList");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("offline: empty, shown all the same") << false << QByteArray() << QStringList{};
    QTest::newRow("empty file") << true << QByteArray() << QStringList{};
    QTest::newRow("line rules") << true << QByteArray("setup.exe\r\nb.txt\rc.txt\n\n")
                                << QStringList{"setup.exe", "b.txt", "c.txt", ""};
}

void TestVeriunenouaForm::showFetchesKitList()
{
    QFETCH(bool, online);
    QFETCH(QByteArray, kitList);
    QFETCH(QStringList, items);
    if (online)
        m_server->setBody("/Upgrade.txt", kitList.toStdString());
    else
        UpdateSettings::setUpdateBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    m_form = makeForm(QStringLiteral("2.03 "));
    showForm(m_form.get());
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("  Versiunea curenta:2.02"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("  Noua versiune: 2.03 "));
    auto* list = child<QListWidget>("ListBox1");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, items);
    QVERIFY(m_form->isVisible());
    QVERIFY(child<QPushButton>("bsSkinButton1")->isEnabled());
}

void TestVeriunenouaForm::kitOfOneOpensItAndEndsLauncher()
{
    m_server->setBody("/Upgrade.txt", "setup.exe\r\n");
    m_server->setBody("/UPGRADE/setup.exe", "MZ kit");
    m_form = makeForm();
    showForm(m_form.get());
    qint64 lastFileAt = -1;
    connect(child<QProgressBar>("Gauge1"), &QProgressBar::valueChanged, this,
            [&] { lastFileAt = m_clock.elapsed(); });

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QVERIFY(!child<QPushButton>("bsSkinButton1")->isEnabled());
    QVERIFY(child<AnimateGauge>("bsSkinAnimateGauge1")->isAnimating());
    QTRY_COMPARE(child<QProgressBar>("Gauge1")->text(), QStringLiteral("100%"));
    QCOMPARE(child<AnimateGauge>("bsSkinAnimateGauge1")->progressText(),
             QStringLiteral("Se descarca setup.exe"));

    // One second later the window closes, opens the file and ends the launcher.
    QTRY_COMPARE(m_mainClosed, 1);
    const QString kitFile = m_program->filePath(QStringLiteral("Kit/v.2.03/setup.exe"));
    QCOMPARE(m_opened, QStringList{QDir::toNativeSeparators(kitFile)});
    // The kit is opened while the launcher still runs, then the launcher ends.
    QCOMPARE(m_requests, (QStringList{"open", "close main window"}));
    // A timer may fire up to 5% early; the upper bound only guards against a lost second.
    const qint64 interval = m_mainClosedAt - lastFileAt;
    QVERIFY2(interval >= 950 && interval < 3000, qPrintable(QString::number(interval)));
    QVERIFY(m_form->upgradeReady());
    QVERIFY(!m_form->isVisible());
    QFile file(kitFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("MZ kit"));
}

void TestVeriunenouaForm::codePageBytesSurvive()
{
    // 0xE3 is a letter in the Central European code page and no UTF-8 at all: the
    // name's bytes are the bytes asked of the server and the bytes of the stored name.
    const std::string name = "kit\xE3.exe";
    m_server->setBody("/Upgrade.txt", name + "\r\n");
    m_server->setBody("/UPGRADE/" + name, "MZ kit");
    m_form = makeForm(decode8("2.0\xE3"));
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTRY_COMPARE(m_mainClosed, 1);
    const QByteArray stored =
        encode8(m_program->path()) + "/Kit/v.2.0\xE3/" + QByteArray::fromStdString(name);
    std::ifstream file(stored.toStdString(), std::ios::binary);
    QVERIFY(file.is_open());
    QCOMPARE(std::string(std::istreambuf_iterator<char>(file), {}), std::string("MZ kit"));
    QCOMPARE(m_opened, QStringList{QDir::toNativeSeparators(decode8(stored))});
}

// A file where the kit folder belongs: neither folder can be made, nothing is
// said then, the first download cannot be stored and the upgrade stalls there.
void TestVeriunenouaForm::kitFolderCannotBeMadeStalls()
{
    m_server->setBody("/Upgrade.txt", "a.exe\r\nb.txt\r\n");
    m_server->setBody("/UPGRADE/a.exe", "a");
    m_server->setBody("/UPGRADE/b.txt", "b");
    {
        QFile blocker(m_program->filePath(QStringLiteral("Kit")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    m_form = makeForm();
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTRY_COMPARE(child<QProgressBar>("Gauge1")->value(), 1);
    // Longer than the closing timer would take to fire.
    QTest::qWait(1500);
    QCOMPARE(child<QProgressBar>("Gauge1")->text(), QStringLiteral("50%"));
    QCOMPARE(child<AnimateGauge>("bsSkinAnimateGauge1")->progressText(),
             QStringLiteral("Se descarca a.exe"));
    QCOMPARE(filesBelow(m_program->path()), QStringList{"Kit"});
    QVERIFY(m_form->isVisible());
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
}

void TestVeriunenouaForm::failedFileStalls()
{
    m_server->setBody("/Upgrade.txt", "a.exe\r\nb.txt\r\nc.txt\r\n");
    m_server->setBody("/UPGRADE/a.exe", "a");
    m_server->setBody("/UPGRADE/c.txt", "c");
    m_form = makeForm();
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTRY_COMPARE(child<QProgressBar>("Gauge1")->value(), 2);
    // Longer than the closing timer would take to fire.
    QTest::qWait(1500);
    QCOMPARE(child<QProgressBar>("Gauge1")->text(), QStringLiteral("66%"));
    QCOMPARE(child<AnimateGauge>("bsSkinAnimateGauge1")->progressText(),
             QStringLiteral("Se descarca b.txt"));
    QVERIFY(child<AnimateGauge>("bsSkinAnimateGauge1")->isAnimating());
    QVERIFY(!child<QPushButton>("bsSkinButton1")->isEnabled());
    QVERIFY(m_form->isVisible());
    QVERIFY(!m_form->upgradeReady());
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
    QCOMPARE(m_server->requests(),
             (QStringList{"/Upgrade.txt", "/UPGRADE/a.exe", "/UPGRADE/b.txt"}));
    QCOMPARE(filesBelow(m_program->path()), QStringList{"Kit/v.2.03/a.exe"});
}

void TestVeriunenouaForm::unsafeNamesStayInsideVersionFolder_data()
{
    QTest::addColumn<QByteArray>("kitList");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("subfolder") << QByteArray("a.exe\r\nsub/b.txt\r\n")
                               << QStringList{"Kit/v.2.03/a.exe"};
    QTest::newRow("blank line") << QByteArray("a.exe\r\n\r\nb.txt\r\n")
                                << QStringList{"Kit/v.2.03/a.exe"};
    QTest::newRow("parent") << QByteArray("../b.txt\r\na.exe\r\n") << QStringList{};
    QTest::newRow("absolute") << QByteArray("/tmp/b.txt\r\na.exe\r\n") << QStringList{};
    QTest::newRow("blank line at the end: stored, not opened")
        << QByteArray("a.exe\r\nb.txt\r\n\r\n")
        << QStringList{"Kit/v.2.03/a.exe", "Kit/v.2.03/b.txt"};
}

void TestVeriunenouaForm::unsafeNamesStayInsideVersionFolder()
{
    QFETCH(QByteArray, kitList);
    QFETCH(QStringList, stored);
    m_server->setBody("/Upgrade.txt", kitList.toStdString());
    for (const char* name : {"a.exe", "b.txt", "sub/b.txt", "../b.txt", "/tmp/b.txt"})
        m_server->setBody(std::string("/UPGRADE/") + name, "data");
    m_form = makeForm();
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    auto* gauge = child<QProgressBar>("Gauge1");
    QTRY_COMPARE(gauge->value(), stored.size() + 1);
    QTest::qWait(1500);
    QCOMPARE(filesBelow(m_program->path()), stored);
    QCOMPARE(filesBelow(m_temp->path()), QStringList{"tempVERS.QZ"});
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
    QVERIFY(m_form->isVisible());
}

void TestVeriunenouaForm::unsafeVersionCreatesNothing()
{
    m_server->setBody("/Upgrade.txt", "a.exe\r\n");
    m_server->setBody("/UPGRADE/a.exe", "a");
    m_form = makeForm(QStringLiteral("2/../../../escape"));
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTest::qWait(1500);
    QVERIFY(!child<QPushButton>("bsSkinButton1")->isEnabled());
    // The user is told, and the bar does not pretend that work goes on.
    auto* activity = child<AnimateGauge>("bsSkinAnimateGauge1");
    QCOMPARE(activity->progressText(), QStringLiteral("Versiune invalida pe server"));
    QVERIFY(!activity->isAnimating());
    QVERIFY(
        QDir(m_program->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QCOMPARE(m_server->requests(), QStringList{"/Upgrade.txt"});
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
}

void TestVeriunenouaForm::emptyKitList()
{
    m_server->setBody("/Upgrade.txt", "");
    m_form = makeForm();
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QCOMPARE(child<AnimateGauge>("bsSkinAnimateGauge1")->progressText(),
             QStringLiteral("Nimic de descarcat"));
    QVERIFY(!child<QPushButton>("bsSkinButton1")->isEnabled());
    QTest::qWait(1500);
    QVERIFY(m_form->isVisible());
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
    QVERIFY(
        QDir(m_program->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Closing it now ends nothing either.
    m_form->close();
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
}

void TestVeriunenouaForm::closedBeforeUpgrade()
{
    m_server->setBody("/Upgrade.txt", "a.exe\r\n");
    m_form = makeForm();
    showForm(m_form.get());
    m_form->close();
    QVERIFY(!m_form->isVisible());
    QTest::qWait(200);
    QCOMPARE(m_server->requests(), QStringList{"/Upgrade.txt"});
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
}

void TestVeriunenouaForm::closedDuringDownloadStillFinishes()
{
    m_server->setBody("/Upgrade.txt", "setup.exe\r\nb.txt\r\n");
    m_server->setHeld("/UPGRADE/setup.exe", "kit");
    m_server->setBody("/UPGRADE/b.txt", "b");
    m_form = makeForm();
    showForm(m_form.get());

    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTRY_COMPARE(m_server->waiting(), 1);
    m_form->close();
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_mainClosed, 0);

    // The download goes on unseen; at its end the kit is opened all the same.
    m_server->release();
    QTRY_COMPARE(m_mainClosed, 1);
    QCOMPARE(m_opened, QStringList{QDir::toNativeSeparators(
                           m_program->filePath(QStringLiteral("Kit/v.2.03/setup.exe")))});
    QCOMPARE(filesBelow(m_program->path()),
             (QStringList{"Kit/v.2.03/b.txt", "Kit/v.2.03/setup.exe"}));
}

void TestVeriunenouaForm::launcherEndsDuringDownload()
{
    m_server->setBody("/Upgrade.txt", "setup.exe\r\n");
    m_server->setHeld("/UPGRADE/setup.exe", "kit");
    m_form = makeForm();
    showForm(m_form.get());
    QTest::mouseClick(child<QPushButton>("bsSkinButton1"), Qt::LeftButton);
    QTRY_COMPARE(m_server->waiting(), 1);

    // The windows go at the end of the run: the transfer is dropped, the worker
    // joined, and nothing of it reaches a window that is gone.
    QElapsedTimer clock;
    clock.start();
    m_form.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    m_server->release();
    QTest::qWait(1500);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_mainClosed, 0);
    QVERIFY(filesBelow(m_program->path()).isEmpty());
}

QTEST_MAIN(TestVeriunenouaForm)
#include "tst_veriunenoua_form.moc"
