#pragma once

#include "db/value.h"

#include <QList>
#include <QStringList>
#include <memory>

// One result row: fields by position or by column name as the statement names them.
class Row {
public:
    Row(std::shared_ptr<const QStringList> columns, QList<Value> values)
        : _columns(std::move(columns))
        , _values(std::move(values)) {}

    const Value &operator[](qsizetype position) const { return _values.at(position); }
    // Throws AppError for a column the statement did not return.
    const Value &operator[](QStringView column) const;
    // The value of `column`, or NULL when the statement did not return that column.
    const Value &valueOf(QStringView column) const;
    bool hasColumn(QStringView column) const { return _columns->contains(column); }
    qsizetype size() const { return _values.size(); }
    const QStringList &columns() const { return *_columns; }

private:
    std::shared_ptr<const QStringList> _columns;
    QList<Value> _values;
};

struct ResultSet {
    QList<Row> rows;
    quint64 affectedRows = 0;
    quint64 insertId = 0;
};
