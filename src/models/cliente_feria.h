#pragma once

#include <QObject>
#include <QString>

// The customer of an active fair table, waiting to be told the order is ready.
struct ClienteFeria {
    Q_GADGET
    Q_PROPERTY(QString mesapvn MEMBER mesapvn CONSTANT)
    Q_PROPERTY(QString nombre MEMBER nombre CONSTANT)
    Q_PROPERTY(QString telefono MEMBER telefono CONSTANT)

public:
    QString mesapvn;  // the fair table's code
    QString nombre;   // the customer's name
    QString telefono; // as stored: country code and number, digits only

    bool operator==(const ClienteFeria &) const = default;
};
