#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The About box: the product's name and own version, a link to the maker's team and a picture.
// Modeless; "Close" hides it and it keeps its contents and place for the next opening.
//
// It is not a Qt child of the main window: disabling a window disables its child windows too, and
// the box must stay usable while the link editor keeps the main window disabled. The owner only
// keeps the box above itself. Whoever creates it owns it.
class TAboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit TAboutBox(const QString& linkAddress = QString(), QWidget* owner = nullptr);

    // Shows the box in the given background: centred the first time, where it was left
    // afterwards; an open box comes to the front.
    void open(const QColor& dialogColor);

    // The version the box shows; the version check compares exactly this text.
    QString versionText() const;

    QString linkAddress() const { return m_linkAddress; }
    void setLinkAddress(const QString& address);

    void spSkinButton2Click();
    void spSkinLinkLabel1Click();

    QLabel* spPngImageView1 = nullptr;
    QLabel* spSkinLabel1 = nullptr;
    QLabel* spSkinLabel2 = nullptr;
    QLabel* spSkinLabel4 = nullptr;
    QLabel* spSkinLinkLabel1 = nullptr;
    QPushButton* spSkinButton2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setLinkHovered(bool hovered);

    QWidget* m_owner;
    QString m_linkAddress;
    bool m_placed = false;
};
