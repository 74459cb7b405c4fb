#include "db/result_set.h"

#include "core/app_error.h"

const Value &Row::operator[](QStringView column) const {
    const qsizetype position = _columns->indexOf(column);
    if (position < 0)
        throw AppError(QStringLiteral("Columna no encontrada en el resultado: ") +
                       column.toString());
    return _values.at(position);
}
