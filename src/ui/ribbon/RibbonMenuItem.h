#pragma once

#include <QAbstractButton>
#include <QPointer>

struct RibbonColors;
class RibbonCommand;

// An entry of the application menu: a large item of the left column (32x32 picture and
// caption) or a button of the bottom row (16x16 picture and caption, framed).
class RibbonMenuItem : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Kind
    {
        Large,
        Footer
    };

    RibbonMenuItem(RibbonCommand* command, Kind kind, const RibbonColors& colors, QWidget* parent);

    RibbonCommand* command() const { return m_command; }
    QSize sizeHint() const override;

    // Drawn as under the pointer: the entry the keyboard has reached.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

Q_SIGNALS:
    void activated(RibbonCommand* command);
    // The pointer came onto the entry.
    void hovered(RibbonMenuItem* item);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void syncWithCommand();

    QPointer<RibbonCommand> m_command;
    Kind m_kind;
    const RibbonColors& m_colors;
    bool m_highlighted = false;
};
