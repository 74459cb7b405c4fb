#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class Row;

// A reservation of a table.
struct Reserva {
    QString mesapvnFk; // reserved table
    QDateTime fechaReserva;
    QString horaReserva; // "HH:mm"
    QString nombreCliente;
    int cantidadPersonas = 0;
    std::optional<QString> telefonoCliente;

    // A row of `SELECT * FROM reserva`. A date that is missing or not a date reads as the time
    // of reading; a party size that is not an integer throws AppError.
    static Reserva fromJson(const Row &row);

    bool operator==(const Reserva &) const = default;
};
