#include "ui/SkinMessageBox.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

using Box = SkinMessageBox;

class TestSkinMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Box::setResponder({}); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("plain") << int(Box::Kind::Plain) << int(Box::Buttons::Ok)
                               << "Kaldor Launch Second Edition" << QStringList{"OK"} << false;
        QTest::newRow("error") << int(Box::Kind::Error) << int(Box::Buttons::Ok) << "Error"
                               << QStringList{"OK"} << true;
        QTest::newRow("confirmation") << int(Box::Kind::Confirmation) << int(Box::Buttons::YesNo)
                                      << "Confirm" << QStringList{"&Yes", "&No"} << true;
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, captions);
        QFETCH(bool, hasIcon);
        Box box(QStringLiteral("Mesaj"), Box::Kind(kind), Box::Buttons(buttons));
        QCOMPARE(box.windowTitle(), caption);
        QStringList shown;
        for (QPushButton* b : box.buttonList())
            shown << b->text();
        QCOMPARE(shown, captions);
        QCOMPARE(box.iconLabel() != nullptr, hasIcon);
        QVERIFY(box.isModal());
    }

    // Enter answers with the default button, Esc and the frame's close button with
    // the cancel button.
    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("ok enter") << int(Box::Buttons::Ok) << "enter" << int(Box::Result::Ok);
        QTest::newRow("ok esc") << int(Box::Buttons::Ok) << "esc" << int(Box::Result::Ok);
        QTest::newRow("ok close") << int(Box::Buttons::Ok) << "close" << int(Box::Result::Ok);
        QTest::newRow("yesno enter")
            << int(Box::Buttons::YesNo) << "enter" << int(Box::Result::Yes);
        QTest::newRow("yesno esc") << int(Box::Buttons::YesNo) << "esc" << int(Box::Result::No);
        QTest::newRow("yesno close") << int(Box::Buttons::YesNo) << "close" << int(Box::Result::No);
        QTest::newRow("yesno click no")
            << int(Box::Buttons::YesNo) << "click1" << int(Box::Result::No);
        QTest::newRow("okcancel enter")
            << int(Box::Buttons::OkCancel) << "enter" << int(Box::Result::Ok);
        QTest::newRow("okcancel esc")
            << int(Box::Buttons::OkCancel) << "esc" << int(Box::Result::Cancel);
        QTest::newRow("okcancel close")
            << int(Box::Buttons::OkCancel) << "close" << int(Box::Result::Cancel);
    }
    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(QString, action);
        QFETCH(int, result);
        // The real modal loop, answered from inside it.
        QTimer::singleShot(0, [action] {
            auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (action == QLatin1String("enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == QLatin1String("esc"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                box->close();
            else
                QTest::mouseClick(box->buttonList().at(1), Qt::LeftButton);
        });
        const Box::Result answer =
            Box::show(QStringLiteral("Intrebare"), Box::Kind::Confirmation, Box::Buttons(buttons));
        QCOMPARE(int(answer), result);
    }

    void layout()
    {
        Box box(QStringLiteral("Esti sigur ca doresti sa stergi ?"), Box::Kind::Confirmation,
                Box::Buttons::YesNo);
        const QRect text = box.textLabel()->geometry();
        QCOMPARE(text.topLeft(), QPoint(50, 15));
        const QRect icon = box.iconLabel()->geometry();
        QCOMPARE(icon.left(), 5);
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.top(), std::max(10, 15 + text.height() / 2 - 16));

        const auto buttons = box.buttonList();
        const int buttonHeight = buttons[0]->height();
        QCOMPARE(buttons[0]->width(), 70);
        QCOMPARE(buttons[1]->x() - buttons[0]->geometry().right() - 1, 10);
        const int rowWidth = 150;
        const int width = std::max(50 + text.width(), rowWidth) + 40;
        QCOMPARE(box.width(), width);
        QCOMPARE(box.height(), buttonHeight + text.height() + 50);
        QCOMPARE(buttons[0]->x(), (width - rowWidth) / 2);
        QCOMPARE(buttons[0]->geometry().bottom() + 1, box.height() - 10);
        QCOMPARE(box.minimumSize(), box.maximumSize());
    }

    // The box is at least as wide as its caption in the bold title font, with room for the
    // frame's close button: no window manager has to cut "Kaldor Launch Second Edition".
    void captionFitsTheTitleBar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain, short text") << int(Box::Kind::Plain) << QStringLiteral("x");
        QTest::newRow("plain, empty") << int(Box::Kind::Plain) << QString();
        QTest::newRow("error") << int(Box::Kind::Error) << QStringLiteral("x");
        QTest::newRow("confirmation") << int(Box::Kind::Confirmation) << QStringLiteral("?");
    }

    void captionFitsTheTitleBar()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Box box(text, Box::Kind(kind),
                Box::Kind(kind) == Box::Kind::Confirmation ? Box::Buttons::YesNo
                                                           : Box::Buttons::Ok);
        QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        title.setBold(true);
        const int closeButton = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
        QVERIFY2(box.width() >=
                     QFontMetrics(title).horizontalAdvance(box.windowTitle()) + closeButton,
                 qPrintable(QString::number(box.width())));
        // The buttons stay centred in the wider box.
        const auto buttons = box.buttonList();
        const int left = buttons.first()->x();
        const int right = box.width() - buttons.last()->geometry().right() - 1;
        QVERIFY(std::abs(left - right) <= 1);
    }

    void responderSeesTheBox()
    {
        QString seen;
        Box::setResponder([&](Box& box) {
            seen = box.windowTitle() + u'|' + box.text();
            return Box::Result::Ok;
        });
        QCOMPARE(Box::error(QStringLiteral("Acest modul este optional. Contactati producatorul ")),
                 Box::Result::Ok);
        QCOMPARE(seen, QStringLiteral("Error|Acest modul este optional. Contactati producatorul "));
    }
};

QTEST_MAIN(TestSkinMessageBox)
#include "tst_skinmessagebox.moc"
