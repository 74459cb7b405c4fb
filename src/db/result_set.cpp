#include "db/result_set.h"

#include "core/app_error.h"

const Value &Row::operator[](QStringView column) const {
    const qsizetype position = _columns->indexOf(column);
    if (position < 0)
        throw AppError(QStringLiteral("Columna no encontrada en el resultado: ") +
                       column.toString());
    return _values.at(position);
}

const Value &Row::valueOf(QStringView column) const {
    static const Value null;
    const qsizetype position = _columns->indexOf(column);
    return position < 0 ? null : _values.at(position);
}
