#pragma once

#include "db/value.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

// One result row: fields by position or by column name as the statement names them.
class Row {
public:
    // The values of a result's rows, one row after another, with their column names: the rows
    // of one result share one block, so a row costs no allocation of its own.
    struct Block {
        std::shared_ptr<const QStringList> columns;
        std::vector<Value> values;
    };

    Row(std::shared_ptr<const QStringList> columns, const QList<Value> &values);
    // The row whose first value is at `offset` in `block`.
    Row(std::shared_ptr<const Block> block, qsizetype offset)
        : _block(std::move(block))
        , _values(_block->values.data() + offset)
        , _size(_block->columns->size()) {}

    const Value &operator[](qsizetype position) const {
        Q_ASSERT(position >= 0 && position < _size);
        return _values[position];
    }
    // Throws AppError for a column the statement did not return.
    const Value &operator[](QStringView column) const;
    // The value of `column`, or NULL when the statement did not return that column.
    const Value &valueOf(QStringView column) const;
    bool hasColumn(QStringView column) const { return columns().contains(column); }
    qsizetype size() const { return _size; }
    const QStringList &columns() const { return *_block->columns; }

private:
    std::shared_ptr<const Block> _block;
    const Value *_values;
    qsizetype _size;
};

struct ResultSet {
    QList<Row> rows;
    quint64 affectedRows = 0;
    quint64 insertId = 0;
};
