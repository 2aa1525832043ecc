#include "VirtualTable.h"

#include "core/Errors.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <unordered_map>

VirtualTable::VirtualTable(QObject* parent)
    : VirtualTable(QCollator(), parent)
{}

VirtualTable::VirtualTable(const QCollator& collator, QObject* parent)
    : QAbstractTableModel(parent)
    , m_collator(collator)
{
    setObjectName(QStringLiteral("VirtualTable1"));
}

int VirtualTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int VirtualTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VirtualTable::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != Qt::DisplayRole)
        return QVariant();

    const Link& row = m_rows[index.row()].link;
    std::optional<QString> value;
    switch (index.column()) {
    case VersiuneaColumn:
        value = row.value(Link::Versiunea);
        break;
    case DenumireColumn:
        value = row.value(Link::Denumire);
        break;
    default:
        break;
    }
    return value ? QVariant(*value) : QVariant();
}

QVariant VirtualTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case PictureColumn:
        return QString();
    case VersiuneaColumn:
        return Link::fieldName(Link::Versiunea);
    case DenumireColumn:
        return Link::fieldName(Link::Denumire);
    default:
        return QVariant();
    }
}

Qt::ItemFlags VirtualTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

int VirtualTable::recordCount() const
{
    return int(m_rows.size());
}

const Link& VirtualTable::link(int row) const
{
    return m_rows.at(row).link;
}

int VirtualTable::currentRow() const
{
    return m_current;
}

void VirtualTable::setCurrentRow(int row)
{
    finishPendingChange();
    if (row < 0 || row >= recordCount() || row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

const Link* VirtualTable::currentLink() const
{
    if (m_state != State::Idle)
        return &m_pending;
    return m_current < 0 ? nullptr : &m_rows[m_current].link;
}

FieldValue VirtualTable::field(Link::Field field) const
{
    const Link* link = currentLink();
    return link ? FieldValue(link->value(field)) : FieldValue();
}

FieldValue VirtualTable::fieldByName(QStringView name) const
{
    return field(fieldOrThrow(name));
}

VirtualTable::State VirtualTable::state() const
{
    return m_state;
}

void VirtualTable::insert()
{
    finishPendingChange();
    m_pending = Link();
    m_modified = false;
    m_state = State::Insert;
}

void VirtualTable::edit()
{
    if (m_state != State::Idle)
        return;
    if (m_rows.empty())
        throwEmptyCatalogue();
    m_pending = m_rows[m_current].link;
    m_modified = false;
    m_state = State::Edit;
}

void VirtualTable::setFieldByName(QStringView name, const QString& text)
{
    setField(fieldOrThrow(name), text);
}

void VirtualTable::setField(Link::Field field, const QString& text)
{
    if (m_state == State::Idle)
        throw Error(objectName() + QStringLiteral(": No link is being added or changed"));
    m_pending.setValue(field, text);
    m_modified = true;
}

void VirtualTable::post()
{
    switch (m_state) {
    case State::Idle:
        throw Error(objectName() + QStringLiteral(": No link is being added or changed"));
    case State::Insert:
        postInsert();
        break;
    case State::Edit:
        postEdit();
        break;
    }
}

void VirtualTable::cancel()
{
    m_pending = Link();
    m_modified = false;
    m_state = State::Idle;
}

void VirtualTable::deleteCurrent()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_rows.empty())
        throwEmptyCatalogue();

    const int row = m_current;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    m_current = std::min(row, recordCount() - 1);
    endRemoveRows();
    emit currentRowChanged(m_current);
}

void VirtualTable::appendLinks(std::vector<Link> links)
{
    finishPendingChange();
    if (links.empty())
        return;

    std::vector<Row> added = orderedRows(std::move(links));

    beginResetModel();
    if (m_rows.empty()) {
        m_rows = std::move(added);
        m_current = 0;
        endResetModel();
        emit currentRowChanged(m_current);
        return;
    }
    std::vector<Row> merged;
    merged.reserve(m_rows.size() + added.size());
    int current = -1;
    auto next = added.begin();
    // Links already in the catalogue go before new links with an equal label, as they would if
    // the new ones were posted one at a time.
    for (std::size_t old = 0; old < m_rows.size(); ++old) {
        while (next != added.end() && lessThan(*next, m_rows[old]))
            merged.push_back(std::move(*next++));
        if (int(old) == m_current)
            current = int(merged.size());
        merged.push_back(std::move(m_rows[old]));
    }
    std::move(next, added.end(), std::back_inserter(merged));
    m_rows = std::move(merged);
    m_current = current;
    endResetModel();
    emit currentRowChanged(m_current);
}

// Versions repeat across installations, so each distinct label gets one key, and the links are
// placed by the rank of their label with a counting sort, which is linear and stable.
std::vector<VirtualTable::Row> VirtualTable::orderedRows(std::vector<Link> links) const
{
    constexpr std::size_t NoLabel = std::size_t(-1);
    // Qt's seeded hash of a string as short as a version ("8.5") is about fifteen times slower
    // than its unseeded one on processors with AES (measured with Qt 6.4 on x86-64: 130 against
    // 8 ns), and QHash seeds every hash: for 100,000 links that was most of ordering them. The
    // labels come from the user's own list file, so no seed is needed against crafted ones.
    struct LabelHash
    {
        std::size_t operator()(QStringView label) const { return qHash(label, 0); }
    };
    std::unordered_map<QStringView, std::size_t, LabelHash> labelNumbers;
    std::vector<LabelSortKey> labelKeys;
    std::vector<std::size_t> labelOf(links.size(), NoLabel);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const std::optional<QStringView> label = links[i].view(Link::Versiunea);
        if (!label)
            continue;
        const auto [found, added] = labelNumbers.try_emplace(*label, labelKeys.size());
        if (added)
            labelKeys.push_back(m_collator.sortKey(label->toString()));
        labelOf[i] = found->second;
    }

    // Bucket 0 holds the absent labels; labels that collate equal share a bucket.
    std::vector<std::size_t> byKey(labelKeys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&labelKeys](std::size_t left, std::size_t right) {
        return labelKeys[left].compare(labelKeys[right]) < 0;
    });
    std::vector<std::size_t> labelBucket(labelKeys.size());
    std::size_t lastBucket = 0;
    for (std::size_t k = 0; k < byKey.size(); ++k) {
        if (k == 0 || labelKeys[byKey[k - 1]].compare(labelKeys[byKey[k]]) != 0)
            ++lastBucket;
        labelBucket[byKey[k]] = lastBucket;
    }
    const auto bucketOf = [&](std::size_t i) {
        return labelOf[i] == NoLabel ? 0 : labelBucket[labelOf[i]];
    };
    std::vector<std::size_t> nextSlot(lastBucket + 2, 0);
    for (std::size_t i = 0; i < links.size(); ++i)
        ++nextSlot[bucketOf(i) + 1];
    std::partial_sum(nextSlot.begin(), nextSlot.end(), nextSlot.begin());
    std::vector<Row> rows(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        Row& row = rows[nextSlot[bucketOf(i)]++];
        row.link = std::move(links[i]);
        if (labelOf[i] != NoLabel)
            row.key = labelKeys[labelOf[i]];
    }
    return rows;
}

VirtualTable::Row VirtualTable::makeRow(Link link) const
{
    std::optional<LabelSortKey> key = sortKey(link);
    return Row{std::move(link), std::move(key)};
}

std::optional<LabelSortKey> VirtualTable::sortKey(const Link& link) const
{
    const std::optional<QStringView> label = link.view(Link::Versiunea);
    if (!label)
        return std::nullopt;
    return m_collator.sortKey(label->toString());
}

bool VirtualTable::lessThan(const Row& left, const Row& right)
{
    // A label that is absent sorts before every label that has one.
    if (!right.key)
        return false;
    if (!left.key)
        return true;
    return left.key->compare(*right.key) < 0;
}

int VirtualTable::upperBound(const Row& row, int first, int last) const
{
    const auto found = std::upper_bound(m_rows.begin() + first, m_rows.begin() + last, row,
                                        &VirtualTable::lessThan);
    return int(found - m_rows.begin());
}

void VirtualTable::finishPendingChange()
{
    if (m_state == State::Idle)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void VirtualTable::postInsert()
{
    Row row = makeRow(std::move(m_pending));
    // Back to browsing before any signal: a view reacting to the new row may move the current row.
    cancel();

    const int position = upperBound(row, 0, recordCount());
    beginInsertRows(QModelIndex(), position, position);
    m_rows.insert(m_rows.begin() + position, std::move(row));
    m_current = position;
    endInsertRows();
    emit currentRowChanged(m_current);
}

void VirtualTable::postEdit()
{
    const int from = m_current;
    Row& row = m_rows[from];
    const bool labelChanged = m_pending.view(Link::Versiunea) != row.link.view(Link::Versiunea);
    row.link = std::move(m_pending);
    if (labelChanged)
        row.key = sortKey(row.link);
    cancel();
    emit dataChanged(index(from, 0), index(from, ColumnCount - 1));

    // A link that still fits between its neighbours stays where it is, even among equal labels.
    int to = from;
    if (from > 0 && lessThan(row, m_rows[from - 1]))
        to = upperBound(row, 0, from);
    else if (from + 1 < recordCount() && lessThan(m_rows[from + 1], row))
        to = upperBound(row, from + 1, recordCount()) - 1;

    if (to != from) {
        // Qt counts the destination before the move: moving down lands before the row after `to`.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        if (to > from)
            std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
        else
            std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
        m_current = to;
        endMoveRows();
    }
    emit currentRowChanged(m_current);
}

void VirtualTable::throwEmptyCatalogue() const
{
    throw Error(objectName() +
                QStringLiteral(": Cannot perform this operation on an empty dataset"));
}

Link::Field VirtualTable::fieldOrThrow(QStringView name) const
{
    const std::optional<Link::Field> field = Link::fieldFromName(name);
    if (!field)
        throw Error(objectName() + QStringLiteral(": There is no field named \"%1\"").arg(name));
    return *field;
}
