/*
 * Turns waiting guests into the list's cards, numbered from 1 in the order given. Guests whose
 * seating or cancelling is being written are marked busy.
 */
#include "screens/waiting_list_screen/waiting_list_rows.h"

QString waitingDetail(int cantidadPersonas, qint64 waitedSeconds) {
    return QStringLiteral("%1 personas - Esperando %2 min")
        .arg(cantidadPersonas)
        .arg(waitedSeconds / 60);
}

QList<WaitingRow> waitingRows(const QList<MySqlService::WaitingGuest> &guests,
                              const QSet<int> &busy) {
    QList<WaitingRow> rows;
    rows.reserve(guests.size());
    for (const MySqlService::WaitingGuest &guest : guests) {
        const ClienteEspera &cliente = guest.cliente;
        rows.append({.idEspera = cliente.idEspera,
                     .position = int(rows.size()) + 1,
                     .nombre = cliente.nombreCliente,
                     .detail = waitingDetail(cliente.cantidadPersonas, guest.waitedSeconds),
                     .busy = busy.contains(cliente.idEspera)});
    }
    return rows;
}
