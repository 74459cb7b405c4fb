#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// A line of a kitchen ticket.
struct ComandaItem {
    int itemId = 0; // detafavea.idfave
    QString desart; // "Producto no encontrado" when the article left the catalogue
    int canven = 0;
    QString desser;     // note
    QString ubicacion;  // preparation station
    int itemStatus = 1; // 1 new, 2 in preparation, 3 done

    bool operator==(const ComandaItem &) const = default;
};

// A kitchen ticket with its lines.
struct Comanda {
    QString nrofave; // tracking number
    QString codcli;  // table code
    QDateTime fechaHora;
    int comandaStatus = 1; // 1 new, 2 in preparation, 3 done
    QList<ComandaItem> items;

    // How long before `now` the ticket was sent: "Recién pedido", "Hace 12 min", "Hace 1h 15m".
    QString tiempoTranscurrido(const QDateTime &now) const;

    bool operator==(const Comanda &) const = default;
};
