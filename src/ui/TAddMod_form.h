#pragma once

#include "catalogue/Link.h"
#include "catalogue/LinkValidation.h"

#include <QWidget>

#include <functional>

class KeyboardKeeper;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class VirtualTable;

// A text field with a "..." button at its right end that picks an existing file or folder in a
// dialog. Typing works as well; the chosen path replaces the text.
class PathChooser : public QWidget
{
    Q_OBJECT
public:
    enum class Kind
    {
        File,
        Folder
    };

    // What the button asks of the user.
    struct Request
    {
        Kind kind;
        QString caption;
        QString filter;    // file dialogs only
        QString startPath; // where the dialog opens; empty for the dialog's own choice
    };
    // Answers a request with the chosen path, or an empty text when the user cancels.
    using Answerer = std::function<QString(const Request&)>;

    explicit PathChooser(Kind kind, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    Request request() const;
    // Opens the dialog, as the button does.
    void choose();

    // Tests answer the dialog in place of a user; an empty answerer shows the real dialog.
    static void setAnswerer(Answerer answerer);

private:
    static QString runDialog(const Request& request, QWidget* parent);

    Kind m_kind;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
};

// The link editor: adds a link to the catalogue or changes the current one. It is shown without
// waiting, and keeps the main window disabled while it is open.
//
// It is not a Qt child of the main window: disabling a window disables its child windows too, and
// this one must stay usable while the main window is disabled. Whoever creates it owns it.
class TAddMod_form : public QWidget
{
    Q_OBJECT
public:
    TAddMod_form(QWidget* mainWindow, VirtualTable* table);

    // True when opened to add a link, false when opened to change the current one.
    bool AddMode = true;

    // Opens the editor at the main window's corner plus 50 pixels, in the given background. In
    // change mode on an empty catalogue it throws the catalogue's error and stays closed.
    void open(bool addMode, const QColor& dialogColor);

    void FormShow();
    void FormClose();
    void spSkinButton1Click();
    void spSkinButton2Click();

    QGroupBox* spSkinGroupBox1 = nullptr;
    QLineEdit* spSkinEdit2 = nullptr; // Denumire
    QLineEdit* spSkinEdit1 = nullptr; // Versiune
    PathChooser* spSkinFileEdit1 = nullptr;
    PathChooser* spSkinDirectoryEdit1 = nullptr;
    PathChooser* spSkinDirectoryEdit2 = nullptr;
    QPushButton* spSkinButton1 = nullptr; // "Ok"
    QPushButton* spSkinButton2 = nullptr; // "Cancel"

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitFieldsToFont();
    static int fieldHeightFor(const QLineEdit* edit);
    QLabel* addLabel(const QString& text, int left, int top, int width, const char* name);
    QString currentText(Link::Field field) const;
    // Gives the keyboard back to the editor, in the field that a check refused.
    void focusField(LinkValidation::Field field);

    QWidget* m_mainWindow;
    VirtualTable* m_table;
    KeyboardKeeper* m_keyboard = nullptr;
};
