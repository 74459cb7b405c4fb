#pragma once

#include "db/value.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Defensive readings of column values. The ERP's column types differ between its versions, so
// a number may arrive as text and a text as bytes; NULL gives the field's default. Texts are
// read with Value::toText().

// A number as a real; a text (or bytes) holding a decimal number parsed; 0.0 for NULL, for
// unparsable text and for any other kind.
double parseNum(const Value &value);
// The same, printing why a value became 0.0:
// "DEBUG: Field <key> is null in <operation>", "DEBUG: Error parsing <key>: \"<text>\"" or
// "DEBUG: Unexpected type for <key>: <type>".
double parseNum(const Value &value, const QString &key, const QString &operation);
// A number truncated; any other value's text form parsed as a decimal integer; 0 for NULL and
// when parsing fails. A real beyond qint64 throws AppError.
qint64 parseInt(const Value &value);
// True only for the integer 1.
bool parseFlag(const Value &value);

// An integer, real or decimal column as a real; `nullValue` for NULL; anything else throws.
double requireNumber(const Value &value, const QString &column, double nullValue = 0.0);
// An integer column's value; 0 for NULL; anything else throws.
qint64 requireInteger(const Value &value, const QString &column);

// The date of a DATE or DATETIME column; nullopt for NULL and any other kind.
std::optional<QDate> parseDate(const Value &value);
// A DATE (at midnight) or DATETIME column; nullopt for NULL and any other kind.
std::optional<QDateTime> parseDateTime(const Value &value);
// "HH:mm" of a TIME column, which arrives as the duration since midnight; nullopt for NULL and
// any other kind.
std::optional<QString> parseHourMinute(const Value &value);
