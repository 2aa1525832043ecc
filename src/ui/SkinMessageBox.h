#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The one modal box for every message the program shows itself, in three kinds.
// It is drawn in the current skin like the other dialogs.
class SkinMessageBox : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Plain,
        Error,
        Confirmation
    };
    enum class Buttons
    {
        Ok,
        YesNo,
        OkCancel
    };
    enum class Result
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    SkinMessageBox(const QString& text, Kind kind, Buttons buttons, QWidget* parent = nullptr);

    // Shows the box and waits for the answer. Closing it from its frame (or with
    // Alt+F4) answers with the cancel button.
    static Result show(const QString& text, Kind kind, Buttons buttons, QWidget* parent = nullptr);
    static Result plain(const QString& text, QWidget* parent = nullptr);
    static Result error(const QString& text, QWidget* parent = nullptr);
    static Result confirm(const QString& text, QWidget* parent = nullptr);

    // Tests answer in place of a user: the responder gets the laid-out box instead
    // of the box being shown, and its result is the answer.
    using Responder = std::function<Result(SkinMessageBox&)>;
    static void setResponder(Responder responder);

    Result defaultResult() const;
    Result cancelResult() const;
    Result result() const { return m_result; }
    Kind kind() const { return m_kind; }
    QString text() const;
    QList<QPushButton*> buttonList() const { return m_buttons; }
    QLabel* textLabel() const { return m_text; }
    QLabel* iconLabel() const { return m_icon; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addButton(const QString& caption, Result result);
    void layOut();
    void answer(Result result);

    Kind m_kind;
    Buttons m_buttonSet;
    QLabel* m_text = nullptr;
    QLabel* m_icon = nullptr;
    QList<QPushButton*> m_buttons;
    QList<Result> m_results;
    Result m_result;
    bool m_answered = false;
};
