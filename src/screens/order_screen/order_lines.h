#pragma once

#include "models/mesa_pv.h"
#include "models/order.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// How the order screen shows a table's order, and the rules it decides by.

// One line of the order as its card shows it.
struct OrderLine {
    Q_GADGET
    QML_VALUE_TYPE(orderLine)
    Q_PROPERTY(QString heading MEMBER heading CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)

public:
    QString heading; // "2x Pizza"; "Sin descripción" stands for a missing name
    QString note;    // "Nota: …", empty when the line has none
    QString amount;  // price × units, in bolivars

    bool operator==(const OrderLine &) const = default;
};

OrderLine orderLine(const DataFaveItem &item);

// The sum of the lines' price × units.
double orderTotal(const Order &order);

// How long ago a line was ordered, as its time dialog says it.
struct LineTime {
    QString message;      // "Hace 1 hora y 15 min."
    QString registeredAt; // the line's time as stored, "N/A" when it has none
};

// The time from the order's date `fecha` (ISO, or day/month/year with slashes) at the hour and
// minute of `horfachab` to `now`.
LineTime lineTime(const std::optional<QString> &fecha, const std::optional<QString> &horfachab,
                  const QDateTime &now);

// The tables an order may move to, each once in the order read: visible tables of the ordinary
// kind, free, with neither an alert nor an active reservation.
QStringList moveDestinations(const QList<MesaPv> &mesas);
