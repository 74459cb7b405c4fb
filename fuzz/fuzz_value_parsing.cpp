// The readers of numbers, dates and times: database values of every kind (any bits, so NaN,
// infinities and values no server sends too) and the members of JSON records.
#include "core/app_error.h"
#include "core/json_fields.h"
#include "db/value_parsing.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <bit>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The first consumed integer picks one of nine Value kinds, 0 a null through 8 a duration, and
// further input fills it; the double comes from raw bits, so NaN and infinities reach the readers.
Value valueOf(FuzzedDataProvider &input) {
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0:
        return Value();
    case 1:
        return Value(input.ConsumeIntegral<qint64>());
    case 2:
        return Value(std::bit_cast<double>(input.ConsumeIntegral<uint64_t>()));
    case 3:
        return Value(Value::Decimal{QString::fromStdString(input.ConsumeRandomLengthString())});
    case 4:
        return Value(QString::fromStdString(input.ConsumeRandomLengthString()));
    case 5:
        return Value(QByteArray::fromStdString(input.ConsumeRandomLengthString()));
    case 6:
        // Any qint64 day number, so dates far outside what a server would send also reach the date
        // readers.
        return Value(QDate::fromJulianDay(input.ConsumeIntegral<qint64>()));
    case 7:
        return Value(QDateTime::fromMSecsSinceEpoch(input.ConsumeIntegral<qint64>(), Qt::UTC));
    default:
        return Value(Value::Duration(input.ConsumeIntegral<int64_t>()));
    }
}

// Calls every column reader on the one value and discards the results, so only crashes and
// sanitizer reports count; the readers that report bad input by throwing AppError are wrapped so
// the rest still run.
void readColumn(const Value &value) {
    const QString column = QStringLiteral("canven");
    parseNum(value);
    parseNum(value, column, QStringLiteral("fuzz"));
    parseFlag(value);
    parseDate(value);
    parseDateTime(value);
    parseHourMinute(value);
    value.toText();
    value.toNumber();
    value.toInteger();
    value.toVariant();
    try {
        parseInt(value);
    } catch (const AppError &) {
    }
    try {
        requireNumber(value, column);
    } catch (const AppError &) {
    }
    try {
        requireInteger(value, column);
    } catch (const AppError &) {
    }
}

// Swallows AppError only; any other exception leaves the target and ends the run as a crash.
template<typename Read>
void readMember(Read read) {
    try {
        read();
    } catch (const AppError &) {
    }
}

void readMembers(const QJsonObject &object) {
    // Each member goes through all eight readers whatever its JSON type, so every reader also sees
    // members of the wrong kind.
    for (const QString &key : object.keys()) {
        readMember([&] { jsonfield::text(object, key); });
        readMember([&] { jsonfield::string(object, key); });
        readMember([&] { jsonfield::requiredString(object, key); });
        readMember([&] { jsonfield::number(object, key); });
        readMember([&] { jsonfield::integer(object, key); });
        readMember([&] { jsonfield::boolean(object, key); });
        readMember([&] { jsonfield::flag(object, key); });
        readMember([&] { jsonfield::object(object, key); });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::quietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    readColumn(valueOf(input));
    // A number no JSON text can hold, as a record built in memory may.
    readMembers({{QStringLiteral("n"), std::bit_cast<double>(input.ConsumeIntegral<uint64_t>())}});
    // Text that is not a JSON object gives an empty object, and readMembers then reads nothing.
    readMembers(
        QJsonDocument::fromJson(QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()))
            .object());
    return 0;
}
