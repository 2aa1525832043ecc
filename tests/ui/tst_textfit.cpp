#include "MainFixture.h"
#include "ToolTipText.h"

#include "ui/Fonts.h"
#include "ui/TAboutBox.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"
#include "ui/Tveriunenoua_form.h"

#include "RibbonCommand.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Descenders, accents above capitals and commas below: what a cramped field cuts first.
const QString Sample =
    QStringLiteral("gjpqy \u0102\u00ce\u00c2\u0218\u021a \u0103\u00ee\u0219\u021b");

const QString LongPath = QStringLiteral(
    "/home/contabilitate/kaldoria/firme/sediul-central/arhiva-2024/baza-de-date-principala");

// Where a label draws its text: its contents less its margin and, with a frame, its indent.
QRect labelTextRect(const QLabel* label)
{
    QRect rect = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                -label->margin());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(u'x') / 2;
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            rect.setLeft(rect.left() + indent);
        if (align & Qt::AlignRight)
            rect.setRight(rect.right() - indent);
        if (align & Qt::AlignTop)
            rect.setTop(rect.top() + indent);
        if (align & Qt::AlignBottom)
            rect.setBottom(rect.bottom() - indent);
    }
    return rect;
}

// A label draws its text in that rectangle, the font's line placed by the alignment; every glyph,
// accents and descenders included, must lie inside.
QString clippedLabel(const QLabel* label)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return {};
    const QRect room = labelTextRect(label);
    const QFontMetrics fm = label->fontMetrics();
    QString text = label->text();
    if (label->buddy())
        text.remove(u'&');
    int width = fm.horizontalAdvance(text);
    if (label->wordWrap())
        width = std::min(width, room.width());
    int lineTop = room.top() + (room.height() - fm.height()) / 2;
    if (label->alignment() & Qt::AlignTop)
        lineTop = room.top();
    else if (label->alignment() & Qt::AlignBottom)
        lineTop = room.bottom() + 1 - fm.height();
    const QRect glyphs = fm.boundingRect(text).translated(0, lineTop + fm.ascent());
    if (width <= room.width() && glyphs.top() >= room.top() && glyphs.bottom() <= room.bottom())
        return {};
    return QStringLiteral("needs width %1, has %2; glyphs from %3 to %4, room from %5 to %6")
        .arg(width)
        .arg(room.width())
        .arg(glyphs.top())
        .arg(glyphs.bottom())
        .arg(room.top())
        .arg(room.bottom());
}

// A field draws its text on one line in its contents, centred from top to bottom, clipped to
// them: every glyph, accents and descenders included, must lie inside.
QString clippedField(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    const QFontMetrics fm = edit->fontMetrics();
    const QString text = edit->text().isEmpty() ? Sample : edit->text();
    const int lineHeight = std::max(fm.height(), fm.boundingRect(text).height());
    const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
    const QRect glyphs = fm.boundingRect(text).translated(0, top + fm.ascent());
    if (glyphs.top() >= contents.top() && glyphs.bottom() <= contents.bottom())
        return {};
    return QStringLiteral("glyphs from %1 to %2, contents from %3 to %4")
        .arg(glyphs.top())
        .arg(glyphs.bottom())
        .arg(contents.top())
        .arg(contents.bottom());
}

// A button draws its picture and caption side by side within its contents.
QString clippedButton(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics fm = button->fontMetrics();
    QString caption = button->text();
    caption.remove(u'&');
    int width = fm.horizontalAdvance(caption);
    int height = fm.height();
    if (!button->icon().isNull()) {
        width += button->iconSize().width() + 4;
        height = std::max(height, button->iconSize().height());
    }
    if (width <= contents.width() && height <= contents.height())
        return {};
    return QStringLiteral("needs %1x%2, has %3x%4")
        .arg(width)
        .arg(height)
        .arg(contents.width())
        .arg(contents.height());
}

// Every label, field and button of the window whose text its box cuts off.
QStringList clippedTexts(QWidget* window)
{
    QStringList problems;
    const auto report = [&](const QWidget* control, const QString& text, const QString& problem) {
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 / %2 \"%3\": %4")
                            .arg(window->objectName(), control->objectName(), text, problem);
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->window() != window)
            continue;
        if (auto* label = qobject_cast<QLabel*>(control))
            report(label, label->text(), clippedLabel(label));
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            report(edit, edit->text(), clippedField(edit));
        else if (qobject_cast<QPushButton*>(control) || qobject_cast<QToolButton*>(control))
            report(control, static_cast<QAbstractButton*>(control)->text(),
                   clippedButton(static_cast<QAbstractButton*>(control)));
    }
    return problems;
}

QStringList clippedTextsShown(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {QStringLiteral("%1 not shown").arg(window->objectName())};
    return clippedTexts(window);
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Fonts::setTahomaRefused(false); }

    // Every window, in every scheme, in Tahoma and in the stand-in font: no label, field or
    // button cuts its text.
    void everyWindowFitsItsText_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("tahoma");
        for (const char* scheme : {"Blue", "Black", "Silver"}) {
            QTest::addRow("%s, Tahoma", scheme) << QString::fromLatin1(scheme) << true;
            QTest::addRow("%s, stand-in font", scheme) << QString::fromLatin1(scheme) << false;
        }
    }
    void everyWindowFitsItsText()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, tahoma);
        if (tahoma && !Fonts::registerTahoma())
            QSKIP("No Tahoma on this machine (Debian: fonts-wine)");
#ifdef Q_OS_WIN
        // Every Windows desktop has Tahoma; and Windows' offscreen platform, having no font
        // aliases, stands in the first family it knows (Courier) for the desktop font.
        if (!tahoma)
            QSKIP("Windows always has Tahoma; the offscreen platform's stand-in is Courier");
#endif
        Fonts::setTahomaRefused(!tahoma);

        MainFixture f;
        f.writeFile(QStringLiteral("config.ini"), "[BRNV]\r\nSkin=" + scheme.toLatin1() + "\r\n");
        f.writeFile(QStringLiteral("Setup.dat"),
                    (QStringLiteral("Sediul central gjpqy;2.02;") + LongPath + u';' + LongPath +
                     QStringLiteral("/Kaldoria.exe;/srv/net;\r\n"))
                        .toUtf8());
        f.start();
        QCOMPARE(QApplication::font().family() == QLatin1String("Tahoma"), tahoma);

        QStringList problems = clippedTextsShown(Main_Form);

        Main_Form->dxBarButtonFind->trigger();
        for (QLineEdit* edit : AddMod_form->findChildren<QLineEdit*>())
            edit->setText(Sample);
        problems << clippedTextsShown(AddMod_form);
        AddMod_form->close();

        Main_Form->dxBarButton9->trigger();
        problems << clippedTextsShown(detalii_form);
        detalii_form->close();

        Main_Form->dxBarButton1->trigger();
        problems << clippedTextsShown(AboutBox);
        AboutBox->close();

        problems << clippedTextsShown(veriunenoua_form);
        veriunenoua_form->hide();

        const struct
        {
            const char* text;
            SkinMessageBox::Kind kind;
            SkinMessageBox::Buttons buttons;
        } boxes[] = {
            {"Nu ati completat Cale baza de date", SkinMessageBox::Kind::Plain,
             SkinMessageBox::Buttons::Ok},
            {"Acest modul este optional. Contactati producatorul ", SkinMessageBox::Kind::Error,
             SkinMessageBox::Buttons::Ok},
            {"Esti sigur ca doresti sa stergi ?", SkinMessageBox::Kind::Confirmation,
             SkinMessageBox::Buttons::YesNo},
            {"Delete record?", SkinMessageBox::Kind::Confirmation,
             SkinMessageBox::Buttons::OkCancel},
        };
        for (const auto& b : boxes) {
            SkinMessageBox box(QString::fromLatin1(b.text), b.kind, b.buttons, Main_Form);
            problems << clippedTextsShown(&box);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(u'\n' + problems.join(u'\n')));
    }

    // Laid out for Tahoma, the windows keep their designed sizes when Tahoma is there.
    void designedGeometryHoldsInTahoma()
    {
        if (!Fonts::registerTahoma())
            QSKIP("No Tahoma on this machine (Debian: fonts-wine)");
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;/db;/exe;/net;\r\n");
        f.start();
        Main_Form->dxBarButtonFind->trigger();
        // Fields keep their place and width; a field may grow downwards for accents that rise
        // above the font's ascent, but never into the next label.
        QCOMPARE(AddMod_form->spSkinEdit2->geometry().topLeft(), QPoint(16, 56));
        QCOMPARE(AddMod_form->spSkinEdit2->width(), 352);
        QVERIFY(AddMod_form->spSkinEdit2->geometry().bottom() < 80);
        QCOMPARE(AddMod_form->spSkinDirectoryEdit1->geometry().topLeft(), QPoint(16, 158));
        QVERIFY(AddMod_form->spSkinDirectoryEdit1->geometry().bottom() < 182);
        QCOMPARE(AddMod_form->findChild<QLabel*>(QStringLiteral("spSkinStdLabel5"))->geometry(),
                 QRect(16, 182, 433, 21));
        AddMod_form->close();
        Main_Form->dxBarButton9->trigger();
#ifdef Q_OS_WIN
        // Windows' offscreen platform draws Tahoma 8 wider than fontconfig does ("Cale baza de
        // date:" is 101 px against 90), so the captions may widen; they never narrow.
        const QRect caption = detalii_form->spSkinStdLabel2->geometry();
        QCOMPARE(caption.topLeft(), QPoint(8, 35));
        QCOMPARE(caption.height(), 21);
        QVERIFY(caption.width() >= 161);
        QCOMPARE(detalii_form->spSkinStdLabel5->pos(), QPoint(175 + caption.width() - 161, 35));
#else
        QCOMPARE(detalii_form->spSkinStdLabel2->geometry(), QRect(8, 35, 161, 21));
        QCOMPARE(detalii_form->spSkinStdLabel5->pos(), QPoint(175, 35));
#endif
        detalii_form->close();
    }

    // A path longer than the details window ends in an ellipsis within the window, and its
    // tool tip holds it whole; a short one shows whole, without a tool tip.
    void longPathEndsInAnEllipsis()
    {
        MainFixture f;
        const QString longPath = LongPath + LongPath;
        f.writeFile(
            QStringLiteral("Setup.dat"),
            (QStringLiteral("A;1;") + longPath + QStringLiteral(";/exe;/net;\r\n")).toUtf8());
        f.start();
        Main_Form->dxBarButton9->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(detalii_form));
        QLabel* database = detalii_form->spSkinStdLabel5;
        QVERIFY(database->text().endsWith(QChar(0x2026)));
        QVERIFY(longPath.startsWith(database->text().chopped(1)));
        QCOMPARE(shownInToolTip(database->toolTip()), longPath);
        QCOMPARE(detalii_form->path(1), longPath);
        QVERIFY(database->geometry().right() < detalii_form->width());
        QCOMPARE(clippedLabel(database), QString());

        QLabel* program = detalii_form->spSkinStdLabel4;
        QCOMPARE(program->text(), QStringLiteral("/exe"));
        QCOMPARE(program->toolTip(), QString());
        detalii_form->close();
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
