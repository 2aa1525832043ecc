#pragma once

#include <QTableView>

class GridFilterProxy;
class QMenu;
class VirtualTable;

// The grid of links on the main window: one row per link of the catalogue, seen through
// the sorting and filtering proxy. Its current row is the catalogue's current link, both
// ways. A double-click asks for a launch, a right-click or the menu key opens the pop-up
// menu on the row, Delete asks the grid's own question and deletes the row; Enter does
// nothing.
class LinkGrid : public QTableView
{
    Q_OBJECT

public:
    // The grid is drawn in font from the start: its header measures its captions once, in the
    // font they are shown in, instead of again after a change of font.
    LinkGrid(VirtualTable* table, GridFilterProxy* proxy, const QFont& font, QWidget* parent);

    // The menu a right-click or the menu key opens, once the row under it is current.
    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    // True when the current link is a row the grid shows.
    bool currentLinkShown() const;
    // True when the catalogue holds links but the filters show none of them: there is no
    // chosen link for a command to act on.
    bool onlyHiddenLinks() const;

Q_SIGNALS:
    // A left double-click, after the row under the pointer became current.
    void launchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncCurrentRowToGrid();
    void keepCurrentRowHighlighted();
    void popupAt(const QPoint& position);
    void deleteKey();

    VirtualTable* m_table;
    GridFilterProxy* m_proxy;
    QMenu* m_popup = nullptr;
    bool m_syncingRow = false;
};
