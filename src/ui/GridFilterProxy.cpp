#include "GridFilterProxy.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

GridFilterProxy::GridFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseSensitive);
    setDynamicSortFilter(true);
}

void GridFilterProxy::setColumnFilter(int column, const QString& value)
{
    m_filters.insert(column, value);
    invalidateRowsFilter();
    Q_EMIT filtersChanged();
}

void GridFilterProxy::clearColumnFilter(int column)
{
    if (m_filters.remove(column)) {
        invalidateRowsFilter();
        Q_EMIT filtersChanged();
    }
}

void GridFilterProxy::clearFilters()
{
    if (!m_filters.isEmpty()) {
        m_filters.clear();
        invalidateRowsFilter();
        Q_EMIT filtersChanged();
    }
}

QVariant GridFilterProxy::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == 0 && role == Qt::DecorationRole)
        return m_rowIcon;
    return QSortFilterProxyModel::data(index, role);
}

QStringList GridFilterProxy::distinctValues(int column) const
{
    QSet<QString> seen;
    QStringList values;
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return values;
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QString text = source->index(row, column).data().toString();
        if (!seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    QCollator collator;
    std::sort(values.begin(), values.end(), collator);
    return values;
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QModelIndex index = sourceModel()->index(sourceRow, it.key(), sourceParent);
        if (index.data().toString() != it.value())
            return false;
    }
    return true;
}
