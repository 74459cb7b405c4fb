/*
 * Waiting list and monthly reservation queries. Two private readers, _queryWaitingList and
 * _queryActiveReservations, each lease a connection and map rows into model objects. Each reader
 * is wrapped twice. The get variants log a failure and return an empty list, so the screen stays
 * usable. The read variants log it and throw an AppError, so the caller sees the failure. The
 * cancel and seat calls share _setWaitingState, which differs only in the state written and in the
 * log and user texts.
 */
#include "services/mysql_service_internal.h"

// The wait is computed by the database with NOW(), so it follows the server clock rather than the
// device clock. Guests come back oldest arrival first.
QList<MySqlService::WaitingGuest> MySqlService::_queryWaitingList() {
    const Lease connection(*this);
    const ResultSet result = connection->execute(
        QStringLiteral("SELECT *, TIMESTAMPDIFF(SECOND, hora_llegada, NOW()) AS segundos_espera "
                       "FROM lista_espera WHERE estado = 'en_espera' ORDER BY hora_llegada ASC"));
    QList<WaitingGuest> guests;
    // The seconds are clamped at zero. If hora_llegada is 30 seconds ahead of NOW(), the
    // difference is -30 and becomes 0. A missing difference falls back to 0 through value_or.
    for (const Row &row : result.rows)
        guests.append(
            {ClienteEspera::fromJson(row),
             std::max<qint64>(0, row.valueOf(u"segundos_espera").toInteger().value_or(0))});
    return guests;
}

// Drops the wait seconds and keeps only the guest records.
QFuture<QList<ClienteEspera>> MySqlService::getWaitingList() {
    return run([this]() -> QList<ClienteEspera> {
        try {
            QList<ClienteEspera> guests;
            for (const WaitingGuest &guest : _queryWaitingList())
                guests.append(guest.cliente);
            return guests;
        } catch (const std::exception &error) {
            // The screen shows an empty list rather than an error.
            diagnostics::line(QStringLiteral("🚨 ERROR al obtener la lista de espera: ") +
                              errorText(error));
            return {};
        }
    });
}

QFuture<QList<MySqlService::WaitingGuest>> MySqlService::readWaitingList() {
    return run([this]() -> QList<WaitingGuest> {
        try {
            // Same query as getWaitingList, but a failure reaches the caller instead of turning
            // into an empty list.
            return _queryWaitingList();
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR al obtener la lista de espera: ") +
                              errorText(error));
            throw AppError(QStringLiteral("No se pudo obtener la lista de espera."));
        }
    });
}

QFuture<void> MySqlService::addToWaitingList(int cantidadPersonas, const QString &nombre,
                                             const QString &telefono) {
    return run([this, cantidadPersonas, nombre, telefono] {
        try {
            const Lease connection(*this);
            // The statement sets only name, party size and phone. cantidadPersonas is passed
            // through with no range check here.
            connection->execute(
                QStringLiteral("INSERT INTO lista_espera (nombre_cliente, "
                               "cantidad_personas, telefono_cliente) VALUES "
                               "(?, ?, ?)"),
                // No phone is stored as no phone, not as an empty one.
                {nombre, cantidadPersonas, telefono.isEmpty() ? Value() : Value(telefono)});
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR al añadir a la lista de espera: ") +
                              errorText(error));
            throw AppError(QStringLiteral("No se pudo añadir al cliente a la lista."));
        }
    });
}

// failureLine and the error text go only to the log. failureMessage is the only text the caller
// receives.
void MySqlService::_setWaitingState(int idEspera, const QString &estado, const QString &failureLine,
                                    const QString &failureMessage) {
    try {
        const Lease connection(*this);
        // An id that matches no row is not an error: the guest already left the list.
        connection->execute(
            QStringLiteral("UPDATE lista_espera SET estado = ? WHERE id_espera = ?"),
            {estado, idEspera});
    } catch (const std::exception &error) {
        diagnostics::line(failureLine + errorText(error));
        throw AppError(failureMessage);
    }
}

QFuture<void> MySqlService::cancelWaitingCustomer(int idEspera) {
    return run([this, idEspera] {
        _setWaitingState(idEspera, QStringLiteral("cancelado"),
                         QStringLiteral("🚨 ERROR al cancelar cliente en espera: "),
                         QStringLiteral("No se pudo cancelar al cliente."));
    });
}

QFuture<void> MySqlService::seatCustomer(int idEspera) {
    return run([this, idEspera] {
        _setWaitingState(idEspera, QStringLiteral("sentado"),
                         QStringLiteral("🚨 ERROR al sentar al cliente: "),
                         QStringLiteral("No se pudo actualizar el estado del cliente."));
    });
}

// Only the year and month of the date are used, so any day within the same month gives the same
// result. Rows are sorted by date, then by time.
QList<Reserva> MySqlService::_queryActiveReservations(QDate month) {
    const Lease connection(*this);
    const ResultSet result = connection->execute(
        QStringLiteral("SELECT * FROM reserva WHERE YEAR(fecha_reserva) = ? AND "
                       "MONTH(fecha_reserva) = ? AND estado = 'activa' ORDER BY "
                       "fecha_reserva, hora_reserva"),
        {month.year(), month.month()});
    QList<Reserva> reservas;
    for (const Row &row : result.rows)
        reservas.append(Reserva::fromJson(row));
    return reservas;
}

QFuture<QList<Reserva>> MySqlService::getActiveReservationsForMonth(const QDateTime &month) {
    return run([this, month]() -> QList<Reserva> {
        try {
            // The time of day in month is discarded, and only its date is passed on.
            return _queryActiveReservations(month.date());
        } catch (const std::exception &error) {
            // The calendar shows no marks rather than an error.
            diagnostics::line(QStringLiteral("Error al obtener reservas por mes: ") +
                              errorText(error));
            return {};
        }
    });
}

QFuture<QList<Reserva>> MySqlService::readActiveReservationsForMonth(QDate month) {
    return run([this, month]() -> QList<Reserva> {
        try {
            return _queryActiveReservations(month);
        } catch (const std::exception &error) {
            const QString failure = QStringLiteral("Error al obtener reservas por mes: ");
            diagnostics::line(failure + errorText(error));
            // The thrown message repeats the logged line, including the database error text.
            throw AppError(failure + errorText(error));
        }
    });
}
