#pragma once

#include <QList>
#include <QVariantList>

// A list of value types as a QML model: each entry keeps its type, so a delegate declares
// `required property <type> modelData` and the linter checks what it reads.
template<typename T>
QVariantList viewList(const QList<T> &values) {
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}
