#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// An article of the waiter catalogue with its prices and tax data.
struct Articulo {
    QString codart;
    QString desart;
    double preciop = 0.0;  // tax-inclusive unit price, local currency
    double preart1 = 0.0;  // base price, local currency
    double preartd1 = 0.0; // base price, dollars
    bool ivac = false;
    double iva = 0.0; // tax type 0 to 6, held as a real
    bool iscc = false;
    double isc = 0.0; // ISC percentage
    double rivaiscc = 0.0;
    double bivaiscc = 0.0;
    bool icuiv = false; // ICUI applies
    bool icuic = false;
    QString obsart;
    QString codlin;  // product line, groups the flavours of a family
    int proad = 0;   // 1 active, 3 sold out
    QString codmar;  // flavour family; empty = sold without flavours
    int mesgtia = 0; // most flavours that may be chosen; 0 = no limit

    // Reads the form written by toJson and the best-seller maps. Numbers of the wrong kind
    // throw AppError.
    static Articulo fromJson(const QJsonObject &json);
    // The 16 keys stored in cart drafts, in their fixed order; codmar and mesgtia are not part
    // of it.
    OrderedJson toJson() const;

    bool operator==(const Articulo &) const = default;
};

// Flavour lists inside cart lines: an array of article objects. Anything but an array reads as
// no flavours; an item that is not an object throws.
QList<Articulo> articulosFromJson(const QJsonValue &value);
OrderedJson articulosToJson(const QList<Articulo> &articulos);
