/*
 * Reads one member of a JSON object as a given kind. Each reader fetches the value and maps absent
 * or null to its fallback where it has one. Any other wrong kind throws AppError through
 * wrongKind, naming the key. text and flag accept any kind without throwing. integer leaves the
 * range check to integerPart.
 */
#include "core/json_fields.h"

#include "core/app_error.h"
#include "core/integer_part.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace jsonfield {
namespace {

bool isAbsent(const QJsonValue &value) {
    return value.isUndefined() || value.isNull();
}

// [[noreturn]] lets callers continue without a return after it.
[[noreturn]] void wrongKind(const QString &key, const char *expected) {
    throw AppError(
        QStringLiteral("El campo \"%1\" debe ser %2").arg(key, QString::fromUtf8(expected)));
}

QString numberText(double value) {
    // Whole values below 1e15 print in full, for example 1e14 as 100000000000000 rather than
    // 1e+14. The bound also keeps the cast exact and within qint64.
    if (std::trunc(value) == value && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // Fractions and large values use the shortest text that reads back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString text(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return numberText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Checked after the scalar kinds, so an object or an array is all that remains below.
    if (isAbsent(value))
        return {};
    // Objects and arrays in their JSON text.
    const QJsonDocument document =
        value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString string(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isString())
        wrongKind(key, "un texto");
    return value.toString();
}

QString requiredString(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    // isString() is false for undefined and null, so absence throws too.
    if (!value.isString())
        wrongKind(key, "un texto");
    return value.toString();
}

double number(const QJsonObject &object, const QString &key, double fallback) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isDouble())
        wrongKind(key, "un número");
    return value.toDouble();
}

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isDouble())
        wrongKind(key, "un número");
    // The QJsonValue is passed whole so integers keep all 64 bits, and a real is truncated: 2.7
    // gives 2.
    return integerPart(value, QStringLiteral("el campo \"%1\"").arg(key));
}

bool boolean(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return false;
    if (!value.isBool())
        wrongKind(key, "un booleano");
    return value.toBool();
}

bool flag(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    // Only 1.0 counts as a true number; other numbers, the string "1" and absence all give false.
    return value.isDouble() && value.toDouble() == 1.0;
}

QJsonObject object(const QJsonObject &object, const QString &key) {
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        wrongKind(key, "un objeto");
    return value.toObject();
}

} // namespace jsonfield
