#pragma once

#include <QJsonObject>
#include <QString>

// Readers of one member of a JSON object, shared by the records' fromJson. "Absent" and
// "null" count alike; a member of the wrong kind throws AppError naming the key.
namespace jsonfield {

// Text form of any value: a string as it is, a number or boolean written out; "" when absent.
QString text(const QJsonObject &object, const QString &key);
// A string; "" when absent; any other kind throws.
QString string(const QJsonObject &object, const QString &key);
// A string; anything else, absent included, throws.
QString requiredString(const QJsonObject &object, const QString &key);
// A number; `fallback` when absent; any other kind throws.
double number(const QJsonObject &object, const QString &key, double fallback = 0.0);
// The integer part of a number; `fallback` when absent; any other kind, and a number beyond
// qint64, throws.
qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback = 0);
// A boolean; false when absent; any other kind throws.
bool boolean(const QJsonObject &object, const QString &key);
// A boolean as it is, or the number 1 as true; anything else is false.
bool flag(const QJsonObject &object, const QString &key);
// An object; anything else, absent included, throws.
QJsonObject object(const QJsonObject &object, const QString &key);

} // namespace jsonfield
