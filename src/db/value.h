#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <chrono>
#include <variant>

// One field of a result row or one statement parameter.
class Value {
public:
    // TIME columns are durations: they may be negative or exceed a day.
    using Duration = std::chrono::microseconds;
    // DECIMAL columns keep the server's exact text.
    struct Decimal {
        QString text;
        bool operator==(const Decimal &) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value)
        : _data(qint64(value)) {}
    Value(int value)
        : _data(qint64(value)) {}
    Value(qint64 value)
        : _data(value) {}
    Value(double value)
        : _data(value) {}
    Value(Decimal value)
        : _data(std::move(value)) {}
    Value(QString value)
        : _data(std::move(value)) {}
    Value(const char *utf8)
        : _data(QString::fromUtf8(utf8)) {}
    Value(QByteArray value)
        : _data(std::move(value)) {}
    Value(QDate value)
        : _data(value) {}
    Value(QDateTime value)
        : _data(std::move(value)) {}
    Value(Duration value)
        : _data(value) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(_data); }
    // An integer, real or decimal.
    bool isNumber() const { return holds<qint64>() || holds<double>() || holds<Decimal>(); }
    template<typename T>
    bool holds() const {
        return std::holds_alternative<T>(_data);
    }
    template<typename T>
    const T &get() const {
        return std::get<T>(_data);
    }

    // Lenient readings for values whose column type may differ between ERP versions:
    // text from text, bytes (one character per byte), numbers and dates; NULL gives "".
    QString toText() const;
    // Number from any numeric kind or a text holding one; otherwise nullopt.
    std::optional<double> toNumber() const;
    // The same truncated; nullopt too when it does not fit in a qint64.
    std::optional<qint64> toInteger() const;
    // The value as Qt's variant: NULL is an invalid QVariant, a decimal its exact text, a
    // duration its microseconds.
    QVariant toVariant() const;
    // Name of the kind held, for diagnostics ("String", "Bytes", "Date", ...).
    QString typeName() const;

    bool operator==(const Value &) const = default;

private:
    std::variant<std::monostate, qint64, double, Decimal, QString, QByteArray, QDate, QDateTime,
                 Duration>
        _data;
};
