#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <concepts>
#include <initializer_list>
#include <utility>
#include <vector>

// A JSON value whose objects keep their keys in the order they were added. QJsonObject sorts
// its keys, but the stored drafts and the records sent elsewhere have a fixed key order.
class OrderedJson {
public:
    struct Member;

    // null
    OrderedJson() = default;
    // A string, number, boolean or null.
    template<typename T>
    requires std::constructible_from<QJsonValue, T> OrderedJson(T &&scalar)
        : _scalar(QJsonValue(std::forward<T>(scalar))) {}

    static OrderedJson object(std::initializer_list<Member> members);
    static OrderedJson array(std::vector<OrderedJson> items);

    // Appends a member to an object.
    OrderedJson &insert(const QString &key, OrderedJson value);

    // Compact JSON text, object keys in insertion order.
    QByteArray toJson() const;
    // The same value as Qt's types (object keys sorted), for readers.
    QJsonValue toJsonValue() const;
    QJsonObject toObject() const;

private:
    enum class Kind { Scalar, Object, Array };

    void write(QByteArray &out) const;

    Kind _kind = Kind::Scalar;
    QJsonValue _scalar;
    std::vector<QString> _keys;       // object keys, parallel to _values
    std::vector<OrderedJson> _values; // object member values or array items
};

struct OrderedJson::Member {
    QString key;
    OrderedJson value;
};
