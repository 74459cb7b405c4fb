#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QString>

// A diner of a table. The first is "General", whose id is the table code; the others carry the
// code of their separate account.
struct Person {
    QString id;
    QString name;

    // Both keys must hold strings; anything else throws AppError.
    static Person fromJson(const QJsonObject &json);
    OrderedJson toJson() const;

    bool operator==(const Person &) const = default;
};
