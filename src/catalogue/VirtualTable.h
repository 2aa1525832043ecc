#pragma once

#include "catalogue/FieldValue.h"
#include "catalogue/LabelCollator.h"
#include "catalogue/Link.h"

#include <QAbstractTableModel>
#include <QCollator>

#include <optional>
#include <vector>

// The catalogue: every link in the order of its version label, with one current link, edited
// in steps (insert or edit, assign fields, then post or cancel). It is also the grid's
// model.
class VirtualTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        PictureColumn,
        VersiuneaColumn,
        DenumireColumn,
        ColumnCount
    };
    enum class State
    {
        Idle,
        Insert,
        Edit
    };

    explicit VirtualTable(QObject* parent = nullptr);
    // Labels are compared with this collator's locale; case, punctuation and digits always count
    // as text, whatever the collator was set to.
    explicit VirtualTable(const QCollator& collator, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int recordCount() const;
    // The link at row, in catalogue order; row must be valid.
    const Link& link(int row) const;

    // -1 only when the catalogue is empty.
    int currentRow() const;
    // Rows outside the catalogue are ignored. A pending change is posted first, as insert() does.
    void setCurrentRow(int row);

    // The pending link while inserting or editing, otherwise the current one; null when the
    // catalogue is empty.
    const Link* currentLink() const;
    // A field of currentLink(); Null when the catalogue is empty or the field is absent.
    FieldValue field(Link::Field field) const;
    // As field(), by the field's name; throws Error for an unknown name.
    FieldValue fieldByName(QStringView name) const;

    State state() const;
    // Starts a new link with every field absent. A pending change is posted first, or dropped
    // when nothing was assigned to it.
    void insert();
    // Starts a change of the current link; does nothing while a change is pending.
    // Throws the empty-catalogue Error on an empty catalogue.
    void edit();
    // Assigns to the pending link, cut to the field's width.
    void setField(Link::Field field, const QString& text);
    void setFieldByName(QStringView name, const QString& text);
    // Commits the pending link: it takes its ordered place and becomes current.
    void post();
    // Drops the pending change.
    void cancel();
    // Removes the current link; the next one becomes current, or the previous one when the last
    // was removed. A pending change is dropped first; while inserting, that is all it does.
    // Throws the empty-catalogue Error on an empty catalogue.
    void deleteCurrent();

    // Adds many links ordered in one go, as if each had been inserted and posted in turn
    // (up to the order of equal labels). The current link stays current; on an empty catalogue
    // the first row becomes current.
    void appendLinks(std::vector<Link> links);

signals:
    // Emitted when the current row changes, and after post, delete and a load, which may make
    // another link current under the same row number.
    void currentRowChanged(int row);

private:
    struct Row
    {
        Link link;
        // Absent for an absent label; computed once per label change so that sorting and
        // placing a link never run the collator on a comparison.
        std::optional<LabelSortKey> key;
    };

    Row makeRow(Link link) const;
    // The links as rows in catalogue order, equal labels in their given order.
    std::vector<Row> orderedRows(std::vector<Link> links) const;
    std::optional<LabelSortKey> sortKey(const Link& link) const;
    static bool lessThan(const Row& left, const Row& right);
    // First row after every row that sorts before or equal to the given one, among [first, last).
    int upperBound(const Row& row, int first, int last) const;
    // A pending change is posted when it holds an assignment, otherwise dropped.
    void finishPendingChange();
    void postInsert();
    void postEdit();
    [[noreturn]] void throwEmptyCatalogue() const;
    Link::Field fieldOrThrow(QStringView name) const;

    LabelCollator m_collator;
    std::vector<Row> m_rows;
    int m_current = -1;
    State m_state = State::Idle;
    Link m_pending;
    bool m_modified = false;
};
