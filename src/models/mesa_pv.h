#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Row;

// A restaurant table (also a linked table, a separate account or a fair table) with its state,
// its active reservation and the flags derived from its kind.
struct MesaPv {
    QString mesapv;    // label; the floor is ordered by it
    QString permesapv; // name shown under the table
    QString mesapvn;   // table code, the customer code of its orders
    int filtrom = 0;
    int statusm = 0; // 1 visible, 0 linked under another table
    int alerta = 0;  // above 1: an alert
    bool isOcupada = false;
    bool isPendiente = false; // waiter called
    bool isDelivery = false;
    bool isMesaAbierta = false;
    bool isFantasma = false; // separate account of another table
    bool isPreCuenta = false;
    bool isFeria = false;
    bool isCortesia = false;
    int reserva = 1; // 1 nothing, 2 reserved, 9 QR released
    QString origenMesapvn;
    QString nombreCliente;
    QString telefonoCliente;
    int cantidadPersonas = 0;
    QString fechaReserva; // "dd/MM/yyyy"
    QString horaReserva;  // "HH:mm"
    QString ubicamesa;

    // A row of the full floor load, by the column names of its select list. Missing columns
    // take the field's default.
    static MesaPv fromJson(const Row &row);
    // The rows of one result, all with the same columns.
    static QList<MesaPv> fromRows(const QList<Row> &rows);
    // This table with the state of a status poll.
    MesaPv copyWithStatus(int alerta, int ocupado, int reserva) const;

    bool operator==(const MesaPv &) const = default;
};

// One visible table's state as the status poll reads it, every value as the server sent it
// (an invalid QVariant for NULL): the floor decides what to make of unexpected values.
struct MesaStatus {
    QString mesapvn;
    QVariant statusm;
    QVariant alerta;
    QVariant reserva; // the RESERVA column
    QVariant ocupado;
};
