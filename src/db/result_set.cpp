/*
 * Adds lookup by column name to result rows, and builds a row from a standalone list by copying
 * its values into a one-row block of its own.
 */
#include "db/result_set.h"

#include "core/app_error.h"

namespace {
std::shared_ptr<const Row::Block> blockOf(std::shared_ptr<const QStringList> columns,
                                          const QList<Value> &values) {
    return std::make_shared<const Row::Block>(
        Row::Block{std::move(columns), std::vector<Value>(values.cbegin(), values.cend())});
}
} // namespace

Row::Row(std::shared_ptr<const QStringList> columns, const QList<Value> &values)
    : _block(blockOf(std::move(columns), values))
    , _values(_block->values.data())
    , _size(values.size()) {}

const Value &Row::operator[](QStringView column) const {
    // Matching is exact and takes the first equal name, so of two columns sharing a name only the
    // first can be reached by name.
    const qsizetype position = columns().indexOf(column);
    if (position < 0)
        throw AppError(QStringLiteral("Columna no encontrada en el resultado: ") +
                       column.toString());
    return (*this)[position];
}

const Value &Row::valueOf(QStringView column) const {
    static const Value null;
    const qsizetype position = columns().indexOf(column);
    return position < 0 ? null : (*this)[position];
}
