#pragma once

#include "services/mysql_service.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One guest's card: their place in the queue, their name and how long they have waited.
struct WaitingRow {
    Q_GADGET
    QML_VALUE_TYPE(waitingRow)
    Q_PROPERTY(int idEspera MEMBER idEspera CONSTANT)
    Q_PROPERTY(int position MEMBER position CONSTANT)
    Q_PROPERTY(QString nombre MEMBER nombre CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)

public:
    int idEspera = 0;
    int position = 0; // from 1, in order of arrival
    QString nombre;
    QString detail;
    bool busy = false; // seating or cancelling them is being written

    bool operator==(const WaitingRow &) const = default;
};

// "4 personas - Esperando 12 min": whole minutes, rounded down.
QString waitingDetail(int cantidadPersonas, qint64 waitedSeconds);

// The cards of the guests in the order read; `busy` are the ids whose change is being written.
QList<WaitingRow> waitingRows(const QList<MySqlService::WaitingGuest> &guests,
                              const QSet<int> &busy);
