/*
 * Turns a table's alerta code into an alert, and maps the types 2 to 5 to a message, an icon with
 * colour, and the text of a notice. Each alert is stamped when it is built. Hashing uses the same
 * two fields as equality, so sets and hashes of alerts treat them the same way as equality does.
 */
#include "screens/mesas_screen/alert_message.h"

#include "app/theme.h"
#include "models/mesa_pv.h"

#include <QHashFunctions>

AlertMessage AlertMessage::fromMesa(const MesaPv &mesa) {
    const QString &code = mesa.mesapvn;
    QString message;
    // Any other code still yields an alert, with a generic message that names the table.
    switch (mesa.alerta) {
    case 2:
        message = QStringLiteral("¡Mesa %1 solicita mesero!").arg(code);
        break;
    case 3:
        message = QStringLiteral("Mesa %1 solicitó Pre-Cuenta").arg(code);
        break;
    case 4:
        message = QStringLiteral("Mesa %1 Ocupándose").arg(code);
        break;
    case 5:
        message = QStringLiteral("Mesa %1 generó QR").arg(code);
        break;
    default:
        message = QStringLiteral("Alerta desconocida en %1").arg(code);
    }
    // Stamped with the current time, so two alerts built from the same table and type differ in
    // time but still compare equal.
    return {code, mesa.alerta, message, QDateTime::currentDateTime()};
}

// Combines the table's hash and the type's hash with XOR, the same fields operator== compares, so
// equal alerts always hash alike.
size_t qHash(const AlertMessage &alert, size_t seed) noexcept {
    return qHash(alert.mesapvn, seed) ^ qHash(alert.alertType, seed);
}

// Types 2 to 5 use the same icon and colour as the floor cards for a pending table, a pre-bill
// table, alerta 4 and alerta 5.
AlertStyle alertStyle(int alertType) {
    switch (alertType) {
    case 2:
        return {QStringLiteral("notifications_active"), palette::orange800};
    case 3:
        return {QStringLiteral("receipt_long"), palette::teal600};
    case 4:
        return {QStringLiteral("event_seat"), palette::amber700};
    case 5:
        return {QStringLiteral("qr_code"), palette::indigo700};
    default:
        return {QStringLiteral("error_outline"), palette::grey500};
    }
}

// Covers the same four types as fromMesa, with an emoji in front of each message.
QString alertNoticeText(const QString &mesapvn, int alertType) {
    switch (alertType) {
    case 2:
        return QStringLiteral("🚨 ¡Mesa %1 solicita mesero!").arg(mesapvn);
    case 3:
        return QStringLiteral("🧾 Mesa %1 solicitó Pre-Cuenta").arg(mesapvn);
    case 4:
        return QStringLiteral("🪑 Mesa %1 Ocupándose").arg(mesapvn);
    case 5:
        return QStringLiteral("📱 Mesa %1 generó QR").arg(mesapvn);
    default:
        return {};
    }
}
