#pragma once

#include <QHash>
#include <QIcon>
#include <QSortFilterProxyModel>

// The grid's view of the catalogue: sorted by a header click and filtered by the
// headers' drop-downs. None of it is saved; without a sort column the rows keep
// the catalogue's own order.
class GridFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterProxy(QObject* parent = nullptr);

    // Keeps only the rows whose text in that column equals the value; an unset
    // filter shows every row. Absent values are matched by the empty text.
    void setColumnFilter(int column, const QString& value);
    void clearColumnFilter(int column);
    bool hasColumnFilter(int column) const { return m_filters.contains(column); }
    QString columnFilter(int column) const { return m_filters.value(column); }
    void clearFilters();

    // The picture every row shows in the picture column.
    void setRowIcon(const QIcon& icon) { m_rowIcon = icon; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The distinct texts of a column in the catalogue, for the drop-down.
    QStringList distinctValues(int column) const;

Q_SIGNALS:
    // A column's filter was set or cleared.
    void filtersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QHash<int, QString> m_filters;
    QIcon m_rowIcon;
};
