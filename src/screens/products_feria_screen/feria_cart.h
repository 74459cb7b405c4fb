#pragma once

#include "models/articulo.h"
#include "models/cart_item_feria.h"
#include "screens/products_screen/cart_line.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of a counter-sale cart that the kiosk and the fair products screen share.

using FeriaCartLine = NumberedLine<CartItemFeria>;

// One line as the cart details show it.
struct FeriaCartLineView {
    Q_GADGET
    QML_VALUE_TYPE(feriaCartLine)
    Q_PROPERTY(int lineId MEMBER lineId CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString unitPrice MEMBER unitPrice CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(int quantity MEMBER quantity CONSTANT)

public:
    int lineId = 0;
    QString desart;
    QString unitPrice; // in the line's currency
    QString notes;
    int quantity = 0;

    static FeriaCartLineView of(const FeriaCartLine &line);
};

inline const QString priceTypeBs = QStringLiteral("Bs");
inline const QString priceTypeUsd = QStringLiteral("USD");

// Adds `quantity` units to `cart`: to the line of the same article, notes and price type when
// there is one (only its quantity grows), otherwise as a new line numbered `nextId`, which is
// then counted up.
void addToFeriaCart(QList<FeriaCartLine> &cart, int &nextId, CartItemFeria item);

// Units in the cart.
int feriaCartUnits(const QList<FeriaCartLine> &cart);

// Price × quantity over the lines sold in bolivars, and over those sold in dollars.
struct FeriaTotals {
    double bs = 0;
    double usd = 0;
};
FeriaTotals feriaCartTotals(const QList<FeriaCartLine> &cart);

// What the cart bar's button shows: the dollar total when there is one, else the bolivar total.
QString cartBarTotal(const FeriaTotals &totals);

// The price tag of a product card: the dollar price ("$ ") when the article sells in dollars,
// else the bolivar price.
QString priceTag(const ArticuloFeria &articulo);
