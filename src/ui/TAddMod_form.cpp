#include "TAddMod_form.h"

#include "DialogKeys.h"
#include "FolderDialog.h"
#include "KeyboardKeeper.h"
#include "catalogue/LinkValidation.h"
#include "catalogue/VirtualTable.h"
#include "core/ErrorReport.h"
#include "ui/Pictures.h"
#include "ui/SkinMessageBox.h"
#include "ui/Skins.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWindow>

namespace {

// Client area; the width holds the group box with a margin of 10 on both sides.
constexpr int ClientWidth = 483;
constexpr int ClientHeight = 331;
constexpr int OwnerOffset = 50;
constexpr int FieldHeight = 18;

PathChooser::Answerer& answerer()
{
    static PathChooser::Answerer a;
    return a;
}

} // namespace

PathChooser::PathChooser(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setText(QStringLiteral("..."));
    m_button->setFocusPolicy(Qt::TabFocus);
    // Both fill the chooser's height, which grows with a taller font.
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_button, &QToolButton::clicked, this,
            [this] { ErrorReport::guard([this] { choose(); }); });
}

QString PathChooser::text() const
{
    return m_edit->text();
}

void PathChooser::setText(const QString& text)
{
    m_edit->setText(text);
}

PathChooser::Request PathChooser::request() const
{
    const QString current = m_edit->text();
    if (m_kind == Kind::File) {
#ifdef Q_OS_WIN
        const QString filter = QStringLiteral("All files (*.*)");
#else
        // "*.*" would hide the many programs here whose names have no dot.
        const QString filter = QStringLiteral("All files (*)");
#endif
        return {Kind::File, QStringLiteral("Open file"), filter, current};
    }
    // A folder that does not exist would leave the tree nowhere useful: the user's own folder
    // is the nearest place to look.
    const bool exists = !current.isEmpty() && QFileInfo(current).isDir();
    return {Kind::Folder, QStringLiteral("Select folder"), QString(),
            exists ? current : QDir::homePath()};
}

void PathChooser::choose()
{
    const Request req = request();
    const QString chosen = answerer() ? answerer()(req) : runDialog(req, this);
    if (!chosen.isEmpty())
        m_edit->setText(QDir::toNativeSeparators(chosen));
    // The keyboard comes back to this window, which the window manager need not choose when
    // the dialog closes.
    if (QWidget* owner = window(); owner->isVisible())
        owner->activateWindow();
}

void PathChooser::setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

QString PathChooser::runDialog(const Request& request, QWidget* parent)
{
#ifdef Q_OS_WIN
    // Windows' own choosers, as its users know them: they browse the network, the Desktop and
    // Documents, and speak the system's language. The open dialog takes only an existing file,
    // the folder dialog only a folder.
    if (request.kind == Kind::File)
        return QFileDialog::getOpenFileName(parent, request.caption, request.startPath,
                                            request.filter);
    return QFileDialog::getExistingDirectory(parent, request.caption, request.startPath,
                                             QFileDialog::ShowDirsOnly);
#else
    // Qt's own dialogs, so that they are drawn in the program's skin like its other windows. A
    // folder is picked from a tree of folders alone: Qt's file dialog in folder mode still shows
    // a flat list.
    if (request.kind == Kind::File)
        return QFileDialog::getOpenFileName(parent, request.caption, request.startPath,
                                            request.filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    return FolderDialog::getFolder(request.caption, request.startPath, parent);
#endif
}

TAddMod_form::TAddMod_form(QWidget* mainWindow, VirtualTable* table)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
    , m_table(table)
{
    setObjectName(QStringLiteral("AddMod_form"));
    setWindowTitle(QStringLiteral("Legatura  Kaldoria"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(ClientWidth, ClientHeight);

    spSkinGroupBox1 = new QGroupBox(QStringLiteral("Configurare cale Kaldoria"), this);
    spSkinGroupBox1->setObjectName(QStringLiteral("spSkinGroupBox1"));
    spSkinGroupBox1->setGeometry(10, 13, 463, 249);

    spSkinEdit2 = new QLineEdit(spSkinGroupBox1);
    spSkinEdit2->setObjectName(QStringLiteral("spSkinEdit2"));
    spSkinEdit1 = new QLineEdit(spSkinGroupBox1);
    spSkinEdit1->setObjectName(QStringLiteral("spSkinEdit1"));
    spSkinFileEdit1 = new PathChooser(PathChooser::Kind::File, spSkinGroupBox1);
    spSkinFileEdit1->setObjectName(QStringLiteral("spSkinFileEdit1"));
    spSkinDirectoryEdit1 = new PathChooser(PathChooser::Kind::Folder, spSkinGroupBox1);
    spSkinDirectoryEdit1->setObjectName(QStringLiteral("spSkinDirectoryEdit1"));
    spSkinDirectoryEdit2 = new PathChooser(PathChooser::Kind::Folder, spSkinGroupBox1);
    spSkinDirectoryEdit2->setObjectName(QStringLiteral("spSkinDirectoryEdit2"));

    struct Place
    {
        QWidget* field;
        QLineEdit* edit;
        const char* label;
        const char* labelName;
        int left;
        int top;
        int width;
    };
    const Place places[] = {
        {spSkinEdit2, spSkinEdit2, "Denumire", "spSkinStdLabel1", 16, 29, 352},
        {spSkinEdit1, spSkinEdit1, "Versiune", "spSkinStdLabel2", 374, 29, 75},
        {spSkinFileEdit1, spSkinFileEdit1->lineEdit(), "Cale executabil Kaldoria",
         "spSkinStdLabel3", 16, 80, 433},
        {spSkinDirectoryEdit1, spSkinDirectoryEdit1->lineEdit(), "Cale baza de date Kaldoria",
         "spSkinStdLabel4", 16, 131, 433},
        {spSkinDirectoryEdit2, spSkinDirectoryEdit2->lineEdit(), "NETDIR", "spSkinStdLabel5", 16,
         182, 433},
    };
    for (const Place& place : places) {
        const QString text = QString::fromLatin1(place.label);
        QLabel* label = addLabel(text, place.left, place.top, place.width, place.labelName);
        label->setBuddy(place.edit);
        place.field->setGeometry(place.left, place.top + 27, place.width, FieldHeight);
        place.edit->setAccessibleName(text);
        if (auto* chooser = qobject_cast<PathChooser*>(place.field)) {
            chooser->setAccessibleName(text);
            chooser->button()->setAccessibleName(QStringLiteral("Alege ") + text);
            chooser->button()->setAccessibleDescription(chooser->request().caption);
        }
    }

    spSkinButton1 =
        new QPushButton(Pictures::icon(QStringLiteral("ok")), QStringLiteral("Ok"), this);
    spSkinButton1->setObjectName(QStringLiteral("spSkinButton1"));
    spSkinButton1->setGeometry(230, 281, 91, 25);
    spSkinButton2 =
        new QPushButton(Pictures::icon(QStringLiteral("cancel")), QStringLiteral("Cancel"), this);
    spSkinButton2->setObjectName(QStringLiteral("spSkinButton2"));
    spSkinButton2->setGeometry(352, 281, 99, 25);
    // Enter presses the focused button, and in a field "Ok"; Esc is "Cancel" (keyPressEvent).
    for (QPushButton* button : {spSkinButton1, spSkinButton2}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(true);
    }

    // Each chooser's "..." button follows its own field.
    const QList<QWidget*> order = {spSkinButton1,
                                   spSkinButton2,
                                   spSkinEdit2,
                                   spSkinEdit1,
                                   spSkinFileEdit1->lineEdit(),
                                   spSkinFileEdit1->button(),
                                   spSkinDirectoryEdit1->lineEdit(),
                                   spSkinDirectoryEdit1->button(),
                                   spSkinDirectoryEdit2->lineEdit(),
                                   spSkinDirectoryEdit2->button()};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_keyboard = new KeyboardKeeper(this, m_mainWindow);

    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { ErrorReport::guard([this] { spSkinButton1Click(); }); });
    connect(spSkinButton2, &QPushButton::clicked, this,
            [this] { ErrorReport::guard([this] { spSkinButton2Click(); }); });
}

int TAddMod_form::fieldHeightFor(const QLineEdit* edit)
{
    // A field centres its line by the height of the text's glyphs but puts the baseline at the
    // font's ascent below the line's top. Where capitals with accents rise above the ascent (as
    // in Wine's Tahoma) or the font is taller than Tahoma, 18 pixels cut the top of a breve or
    // circumflex or the tails of "gjpqy"; the field is made as high as the tallest Romanian
    // letters need.
    const QString tallest =
        QStringLiteral("\u0102\u00c2\u00ce\u0218\u021a\u0103\u00ee\u0219\u021bgjpqy");
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, 100, 100);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const int frame = option.rect.height() - contents.height();
    const QFontMetrics fm = edit->fontMetrics();
    const QRect glyphs = fm.boundingRect(tallest);
    const int lineHeight = std::max(fm.height(), glyphs.height());
    for (int height = FieldHeight;; ++height) {
        const int room = height - frame;
        const int baseline = (room - lineHeight + 1) / 2 + fm.ascent();
        if (baseline + glyphs.top() >= 0 && baseline + glyphs.bottom() <= room - 1)
            return height;
    }
}

void TAddMod_form::fitFieldsToFont()
{
    ensurePolished();
    const std::pair<QWidget*, QLineEdit*> fields[] = {
        {spSkinEdit2, spSkinEdit2},
        {spSkinEdit1, spSkinEdit1},
        {spSkinFileEdit1, spSkinFileEdit1->lineEdit()},
        {spSkinDirectoryEdit1, spSkinDirectoryEdit1->lineEdit()},
        {spSkinDirectoryEdit2, spSkinDirectoryEdit2->lineEdit()},
    };
    for (const auto& [field, edit] : fields) {
        // Grown downwards, into the gap above the next label.
        const int needed = fieldHeightFor(edit);
        if (field->height() != needed)
            field->resize(field->width(), needed);
    }
}

QLabel* TAddMod_form::addLabel(const QString& text, int left, int top, int width, const char* name)
{
    auto* label = new QLabel(text, spSkinGroupBox1);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 21);
    return label;
}

void TAddMod_form::open(bool addMode, const QColor& dialogColor)
{
    AddMode = addMode;

    Skins::setDialogGround(this, dialogColor);

    move(m_mainWindow->frameGeometry().topLeft() + QPoint(OwnerOffset, OwnerOffset));
    fitFieldsToFont();

    // The fields are read before the window appears, so a catalogue that cannot give them
    // leaves it closed: "Ok" would otherwise add a link the user meant as a change.
    FormShow();

    if (QWindow* owner = m_mainWindow->windowHandle()) {
        create();
        windowHandle()->setTransientParent(owner);
    }
    // Typing starts in the first field, whatever had the focus when the editor last closed.
    spSkinEdit2->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    m_keyboard->opened();
}

void TAddMod_form::FormShow()
{
    QString versiune, denumire, caleExe, caleBd, netDir;
    if (!AddMode) {
        // The catalogue's own refusal, the one a delete on an empty catalogue shows; edit()
        // throws it before changing anything.
        if (m_table->recordCount() == 0)
            m_table->edit();
        versiune = currentText(Link::Versiunea);
        denumire = currentText(Link::Denumire);
        caleExe = currentText(Link::CALEEXE);
        caleBd = currentText(Link::CaleBD);
        netDir = currentText(Link::NETDIR);
    }

    m_mainWindow->setEnabled(false);
    spSkinEdit1->setText(versiune);
    spSkinEdit2->setText(denumire);
    spSkinFileEdit1->setText(caleExe);
    spSkinDirectoryEdit1->setText(caleBd);
    spSkinDirectoryEdit2->setText(netDir);
}

QString TAddMod_form::currentText(Link::Field field) const
{
    // A link read from a short line of the list file lacks its last fields; showing them empty
    // lets the user complete the link here.
    const FieldValue value = m_table->field(field);
    return value.isNull() ? QString() : value.toString();
}

void TAddMod_form::FormClose()
{
    m_mainWindow->setEnabled(true);
    // The keyboard goes back to the main window rather than to wherever the desktop puts it.
    if (m_mainWindow->isVisible())
        m_mainWindow->activateWindow();
}

void TAddMod_form::spSkinButton1Click()
{
    const LinkValidation::Fields fields{spSkinEdit1->text(), spSkinEdit2->text(),
                                        spSkinFileEdit1->text(), spSkinDirectoryEdit1->text(),
                                        spSkinDirectoryEdit2->text()};
    const LinkValidation::Problem problem = LinkValidation::check(fields);
    if (!problem.message.isEmpty()) {
        SkinMessageBox::plain(problem.message, this);
        focusField(problem.field);
        return;
    }

    if (AddMode)
        m_table->insert();
    else
        m_table->edit();
    try {
        m_table->setField(Link::Versiunea, fields.versiune);
        m_table->setField(Link::Denumire, fields.denumire);
        m_table->setField(Link::CALEEXE, fields.caleExe);
        m_table->setField(Link::CaleBD, fields.caleBd);
        m_table->setField(Link::NETDIR, fields.netDir);
        m_table->post();
    } catch (...) {
        // A half-assigned link must not be posted later by the catalogue's next operation.
        m_table->cancel();
        throw;
    }
    close();
}

void TAddMod_form::focusField(LinkValidation::Field field)
{
    QWidget* target = nullptr;
    switch (field) {
    case LinkValidation::Field::Versiune:
        target = spSkinEdit1;
        break;
    case LinkValidation::Field::Denumire:
        target = spSkinEdit2;
        break;
    case LinkValidation::Field::CaleExe:
        target = spSkinFileEdit1->lineEdit();
        break;
    case LinkValidation::Field::CaleBd:
        target = spSkinDirectoryEdit1->lineEdit();
        break;
    case LinkValidation::Field::NetDir:
        target = spSkinDirectoryEdit2->lineEdit();
        break;
    case LinkValidation::Field::None:
        return;
    }
    // When the message box closes, the window manager may hand the keyboard to any window of
    // the program, the disabled main window included: take it back, for the field to correct.
    if (isVisible())
        activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void TAddMod_form::spSkinButton2Click()
{
    close();
}

void TAddMod_form::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::press(event, spSkinButton1, spSkinButton2))
        QWidget::keyPressEvent(event);
}

void TAddMod_form::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}
