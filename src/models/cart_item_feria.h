#pragma once

#include "core/ordered_json.h"
#include "models/articulo.h"
#include "models/articulo_feria.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One line of a counter-sale cart. No value equality, as for CartItem.
struct CartItemFeria {
    ArticuloFeria articulo;
    int quantity = 0;
    QString notes;
    QString personId;  // the kiosk's draft id or the table code
    QString priceType; // "Bs" or "USD"
    double price = 0.0;
    QList<Articulo> selectedFlavors;

    CartItemFeria copyWith(int quantity, std::optional<QString> notes = std::nullopt) const;

    // A value of the wrong kind throws AppError (the draft holding it is corrupt).
    static CartItemFeria fromJson(const QJsonObject &json);
    OrderedJson toJson() const;
};
