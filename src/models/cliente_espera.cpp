/*
 * Builds a waiting-list entry from a database row, reading each column by name.
 */
#include "models/cliente_espera.h"

#include "db/result_set.h"
#include "db/value_parsing.h"

ClienteEspera ClienteEspera::fromJson(const Row &row) {
    ClienteEspera cliente;
    cliente.idEspera = int(requireInteger(row.valueOf(u"id_espera"), QStringLiteral("id_espera")));
    cliente.nombreCliente = row.valueOf(u"nombre_cliente").toText();
    cliente.cantidadPersonas =
        int(requireInteger(row.valueOf(u"cantidad_personas"), QStringLiteral("cantidad_personas")));
    // A missing arrival time becomes the clock at each read, so the same row read twice can give
    // entries that compare unequal.
    cliente.horaLlegada =
        parseDateTime(row.valueOf(u"hora_llegada")).value_or(QDateTime::currentDateTime());
    return cliente;
}
