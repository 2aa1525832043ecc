#pragma once

#include <QStringList>
#include <QWidget>

struct RibbonColors;

// The row of tab captions. The ribbon paints the row's background; the bar paints the tabs
// and reports clicks. Assistive tools see each tab as a page tab of its own.
class RibbonTabBar : public QWidget
{
    Q_OBJECT

public:
    RibbonTabBar(const RibbonColors& colors, QWidget* parent);

    void addTab(const QString& caption);
    int count() const { return int(m_captions.size()); }
    QString tabText(int index) const { return m_captions.value(index); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Whether the current tab is drawn as open (not while the ribbon is minimised).
    void setCurrentTabOpen(bool open);
    // Room left free before the first tab, for the application button.
    void setLeadingSpace(int space);
    // Room kept free at the right end, for the help button; tabs that reach it are cut off.
    void setTrailingSpace(int space);
    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;

Q_SIGNALS:
    void tabClicked(int index);
    void tabDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    const RibbonColors& m_colors;
    QStringList m_captions;
    int m_current = -1;
    int m_hover = -1;
    int m_leading = 0;
    int m_trailing = 0;
    bool m_currentOpen = true;
};
