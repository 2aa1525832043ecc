#include "LinkGrid.h"

#include "GridFilterProxy.h"
#include "GridHeader.h"
#include "SkinMessageBox.h"

#include "catalogue/VirtualTable.h"
#include "core/ErrorReport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

LinkGrid::LinkGrid(VirtualTable* table, GridFilterProxy* proxy, const QFont& font,
                   QWidget* parent)
    : QTableView(parent)
    , m_table(table)
    , m_proxy(proxy)
{
    setFont(font);
    setObjectName(QStringLiteral("cxGrid1"));
    setAccessibleName(QStringLiteral("Legaturi Kaldoria"));
    auto* header = new GridHeader(proxy, this);
    header->setObjectName(QStringLiteral("cxGrid1DBTableView1Header"));
    setHorizontalHeader(header);
    setModel(proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setIconSize(QSize(32, 32));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(36);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    setSortingEnabled(true);
    header->resizeSection(0, 40);
    header->resizeSection(1, 86);
    header->resizeSection(2, 500);
    header->makeRoom();
    header->setStretchLastSection(false);
    installEventFilter(this);
    viewport()->installEventFilter(this);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_syncingRow || !current.isValid())
                    return;
                m_syncingRow = true;
                m_table->setCurrentRow(m_proxy->mapToSource(current).row());
                m_syncingRow = false;
            });
    // The highlight never leaves the current row: a Ctrl+click or Ctrl+Space on it would
    // otherwise deselect it and leave a current link that nothing shows.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { keepCurrentRowHighlighted(); });
    connect(m_table, &VirtualTable::currentRowChanged, this, [this] { syncCurrentRowToGrid(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { syncCurrentRowToGrid(); });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] { syncCurrentRowToGrid(); });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] { syncCurrentRowToGrid(); });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ErrorReport::guard([&] { popupAt(pos); }); });
}

void LinkGrid::syncCurrentRowToGrid()
{
    if (m_syncingRow)
        return;
    const int row = m_table->currentRow();
    QModelIndex proxyIndex =
        row < 0 ? QModelIndex() : m_proxy->mapFromSource(m_table->index(row, 1));
    if (!proxyIndex.isValid() && m_proxy->rowCount() > 0) {
        // A filter hides the current link: the current link moves to a row that is shown, the
        // one the grid kept as its own current row or else the first, so that the commands
        // never act on a link nobody can see.
        const QModelIndex kept = currentIndex();
        proxyIndex = m_proxy->index(kept.isValid() ? kept.row() : 0, 1);
        m_syncingRow = true;
        m_table->setCurrentRow(m_proxy->mapToSource(proxyIndex).row());
        m_syncingRow = false;
    }
    m_syncingRow = true;
    if (proxyIndex.isValid()) {
        selectionModel()->setCurrentIndex(proxyIndex, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        scrollTo(proxyIndex);
    } else {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    m_syncingRow = false;
}

void LinkGrid::keepCurrentRowHighlighted()
{
    if (m_syncingRow)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), current.parent())) {
        m_syncingRow = true;
        selectionModel()->select(current,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_syncingRow = false;
    }
}

bool LinkGrid::currentLinkShown() const
{
    const int row = m_table->currentRow();
    return row >= 0 && m_proxy->mapFromSource(m_table->index(row, 1)).isValid();
}

bool LinkGrid::onlyHiddenLinks() const
{
    return m_table->recordCount() > 0 && !currentLinkShown();
}

bool LinkGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = indexAt(mouse->position().toPoint());
            if (index.isValid())
                setCurrentIndex(index);
            Q_EMIT launchRequested();
            return true;
        }
    }
    if (watched == viewport() && (event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonRelease)) {
        // A click below the last row keeps the current row and its highlight, as a click on
        // the empty part of a list does elsewhere; it only gives the grid the keyboard.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!indexAt(mouse->position().toPoint()).isValid()) {
            if (event->type() == QEvent::MouseButtonPress)
                setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Delete &&
            (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
            ErrorReport::guard([this] { deleteKey(); });
            return true;
        }
        // Only a double-click or "Intrare" launches.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
            return true;
        // The menu key and Shift+F10 open the pop-up menu at the current row: not every
        // platform turns them into a context-menu event, and one that does would place the
        // menu at the pointer, wherever it is.
        if ((key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
            (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            const QRect row = visualRect(currentIndex());
            ErrorReport::guard([&] { popupAt(row.isValid() ? row.center() : QPoint(0, 0)); });
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void LinkGrid::popupAt(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (index.isValid())
        setCurrentIndex(index);
    if (m_popup)
        m_popup->popup(viewport()->mapToGlobal(position));
}

void LinkGrid::deleteKey()
{
    // The grid deletes only the row it shows as focused.
    if (!currentLinkShown())
        return;
    const auto answer =
        SkinMessageBox::show(QStringLiteral("Delete record?"), SkinMessageBox::Kind::Confirmation,
                             SkinMessageBox::Buttons::OkCancel, window());
    if (answer == SkinMessageBox::Result::Ok)
        m_table->deleteCurrent();
}
