#pragma once

#include "models/datafave_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A table's open account as read back: the 'FACTESPERA' header and its lines.
struct Order {
    QString mesapvn; // table code (header CODCLI)
    std::optional<QString> obsven;
    double total = 0.0; // header MTOEFE, tax included
    QList<DataFaveItem> items;
    std::optional<QString> fecha; // header FECHA, "yyyy-MM-dd"

    // {"order": header column (upper case) -> text, NULL already "", "items": [line maps]}.
    // A line of the wrong shape throws AppError.
    static Order fromJson(const QJsonObject &json);

    bool operator==(const Order &) const = default;
};
