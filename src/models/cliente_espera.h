#pragma once

#include <QDateTime>
#include <QString>

class Row;

// A guest on the waiting list.
struct ClienteEspera {
    int idEspera = 0;
    QString nombreCliente;
    int cantidadPersonas = 0;
    QDateTime horaLlegada;

    // A row of `SELECT * FROM lista_espera`. An arrival time that is missing or not a date-time
    // reads as the time of reading; an id or party size that is not an integer throws AppError.
    static ClienteEspera fromJson(const Row &row);

    bool operator==(const ClienteEspera &) const = default;
};
