/*
 * Formats how long ago a kitchen ticket was sent.
 */
#include "models/comanda.h"

QString Comanda::tiempoTranscurrido(const QDateTime &now) const {
    // Integer division truncates, so 119 s gives 1 min and 75 min gives "Hace 1h 15m". A now
    // before fechaHora gives negative minutes and "Recién pedido".
    const qint64 minutes = fechaHora.secsTo(now) / 60;
    const qint64 hours = minutes / 60;
    if (minutes < 1)
        return QStringLiteral("Recién pedido");
    if (hours < 1)
        return QStringLiteral("Hace %1 min").arg(minutes);
    return QStringLiteral("Hace %1h %2m").arg(hours).arg(minutes % 60);
}
