#pragma once

#include <QObject>
#include <QString>

// A row of the ERP's `clientes`, as the customer search lists it. NULL columns read as "".
struct Cliente {
    Q_GADGET
    Q_PROPERTY(QString codcli MEMBER codcli CONSTANT)
    Q_PROPERTY(QString nomcli MEMBER nomcli CONSTANT)
    Q_PROPERTY(QString telcli MEMBER telcli CONSTANT)
    Q_PROPERTY(QString rifcli MEMBER rifcli CONSTANT)

public:
    QString codcli; // customer code: the identity number, or the phone when there is none
    QString nomcli; // name
    QString telcli; // phone
    QString rifcli; // identity number

    bool operator==(const Cliente &) const = default;
};
