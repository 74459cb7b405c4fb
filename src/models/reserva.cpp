/*
 * Reads a Reserva from a row by column name. An hour that does not parse becomes "00:00", and a
 * NULL telefono_cliente leaves telefonoCliente unset rather than holding empty text. Only the
 * party size is enforced.
 */
#include "models/reserva.h"

#include "db/result_set.h"
#include "db/value_parsing.h"

Reserva Reserva::fromJson(const Row &row) {
    Reserva reserva;
    reserva.mesapvnFk = row.valueOf(u"mesapvn_fk").toText();
    reserva.fechaReserva =
        parseDateTime(row.valueOf(u"fecha_reserva")).value_or(QDateTime::currentDateTime());
    reserva.horaReserva =
        parseHourMinute(row.valueOf(u"hora_reserva")).value_or(QStringLiteral("00:00"));
    reserva.nombreCliente = row.valueOf(u"nombre_cliente").toText();
    reserva.cantidadPersonas =
        int(requireInteger(row.valueOf(u"cantidad_personas"), QStringLiteral("cantidad_personas")));
    if (const Value &telefono = row.valueOf(u"telefono_cliente"); !telefono.isNull())
        reserva.telefonoCliente = telefono.toText();
    return reserva;
}
