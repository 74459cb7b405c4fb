#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QString>

// An article of the fair kiosk, with both tax-inclusive prices ready.
struct ArticuloFeria {
    QString codart;
    QString desart;
    QString obsart;
    QString codlin;
    int proad = 0;   // 1 active, 3 sold out
    int ivaType = 0; // tax type
    double preart1 = 0.0;
    double preartd1 = 0.0; // 0 = no dollar price
    double precioFinalBs = 0.0;
    double precioFinalUsd = 0.0;
    QString codmar;
    int mesgtia = 0;

    // Numbers of the wrong kind throw AppError.
    static ArticuloFeria fromJson(const QJsonObject &json);
    // The keys stored in fair drafts, in their fixed order; codmar and mesgtia are not part
    // of it.
    OrderedJson toJson() const;

    bool operator==(const ArticuloFeria &) const = default;
};
