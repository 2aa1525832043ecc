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

Q_SIGNALS:
    void activated(RibbonCommand* command);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void syncWithCommand();

    QPointer<RibbonCommand> m_command;
    Kind m_kind;
    const RibbonColors& m_colors;
};
