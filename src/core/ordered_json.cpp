/*
 * Builds JSON trees that keep their key order and writes them out by hand. Objects hold keys and
 * values in two parallel vectors. write recurses through them and hands each scalar and key to
 * Qt's writer through scalarText. toJsonValue converts the tree to Qt types for reading, which
 * loses the order.
 */
#include "core/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Scalars are formatted by Qt's own writer, so escaping and number forms match its reader.
QByteArray scalarText(const QJsonValue &value) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Wrapped as a one-element array, so dropping the first and last byte leaves just the value's
    // text, with quotes and escapes intact.
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

OrderedJson OrderedJson::object(std::initializer_list<Member> members) {
    OrderedJson result;
    // Set even with no members, so object({}) writes {} rather than null.
    result._kind = Kind::Object;
    for (const Member &member : members)
        result.insert(member.key, member.value);
    return result;
}

OrderedJson OrderedJson::array(std::vector<OrderedJson> items) {
    OrderedJson result;
    result._kind = Kind::Array;
    result._values = std::move(items);
    return result;
}

OrderedJson &OrderedJson::insert(const QString &key, OrderedJson value) {
    // Turns any value, a scalar included, into an object. A repeated key is appended again, not
    // replaced.
    _kind = Kind::Object;
    _keys.push_back(key);
    _values.push_back(std::move(value));
    return *this;
}

QByteArray OrderedJson::toJson() const {
    QByteArray out;
    write(out);
    return out;
}

void OrderedJson::write(QByteArray &out) const {
    switch (_kind) {
    case Kind::Scalar:
        out += scalarText(_scalar);
        return;
    case Kind::Object:
        out += '{';
        for (size_t i = 0; i < _values.size(); ++i) {
            if (i > 0)
                out += ',';
            // Keys also go through scalarText, so they are quoted and escaped as strings.
            out += scalarText(_keys[i]);
            out += ':';
            _values[i].write(out);
        }
        out += '}';
        return;
    case Kind::Array:
        out += '[';
        for (size_t i = 0; i < _values.size(); ++i) {
            if (i > 0)
                out += ',';
            _values[i].write(out);
        }
        out += ']';
        return;
    }
}

QJsonValue OrderedJson::toJsonValue() const {
    switch (_kind) {
    case Kind::Scalar:
        return _scalar;
    case Kind::Object: {
        QJsonObject object;
        for (size_t i = 0; i < _values.size(); ++i)
            object.insert(_keys[i], _values[i].toJsonValue());
        return object;
    }
    case Kind::Array: {
        QJsonArray array;
        for (const OrderedJson &item : _values)
            array.append(item.toJsonValue());
        return array;
    }
    }
    // Reached only if _kind holds none of the listed enumerators.
    return {};
}

QJsonObject OrderedJson::toObject() const {
    return toJsonValue().toObject();
}
