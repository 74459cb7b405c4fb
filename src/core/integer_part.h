#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Conversions of outside numbers (JSON, preferences, database values) to qint64. Casting a
// double that is NaN, infinite or beyond qint64 is undefined behaviour, so these check first.

// `number` without its fraction; nullopt when it does not fit in a qint64.
std::optional<qint64> integerPart(double number);
// The same; AppError "Número fuera del rango de los enteros en <what>: <number>" when it does
// not fit. `what` names the source: "el campo \"quantity\"", "la columna proad".
qint64 integerPart(double number, const QString &what);
// A JSON number: integers exactly (QJsonValue keeps all 64 bits of them), reals truncated.
qint64 integerPart(const QJsonValue &number, const QString &what);
