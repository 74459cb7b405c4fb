/*
 * Works out how a table's card looks and what it says. Style is chosen by a priority chain where
 * the first match wins; whether the card is active and which detail lines it shows come from the
 * table, from the customer names in drafts, and from the tables linked to each main table.
 */
#include "screens/mesas_screen/mesa_card.h"

#include "app/theme.h"
#include "models/mesa_pv.h"

MesaCardStyle mesaCardStyle(const MesaPv &mesa) {
    // The first match wins, so a pending table shows "Pendiente" even when it is also occupied,
    // delivery or fair. A fair table with alerta 5 shows "QR Generado".
    if (mesa.isPendiente)
        return {QStringLiteral("Pendiente"), palette::orange800,
                QStringLiteral("notifications_active")};
    if (mesa.isPreCuenta)
        return {QStringLiteral("Pre-Cuenta"), palette::teal600, QStringLiteral("receipt_long")};
    if (mesa.alerta == 4)
        return {QStringLiteral("Ocupándose"), palette::amber700, QStringLiteral("event_seat")};
    if (mesa.alerta == 5)
        return {QStringLiteral("QR Generado"), palette::indigo700, QStringLiteral("qr_code")};
    if (mesa.isDelivery && mesa.isOcupada)
        return {QStringLiteral("En Proceso"), palette::purple800,
                QStringLiteral("delivery_dining")};
    if (mesa.isDelivery)
        return {QStringLiteral("Delivery"), palette::purple400, QStringLiteral("delivery_dining")};
    if (mesa.isMesaAbierta)
        return {QStringLiteral("Mesa Abierta"), palette::cyan700, QStringLiteral("meeting_room")};
    if (mesa.isFeria && mesa.isOcupada)
        return {QStringLiteral("Feria Ocupada"), palette::blue800, QStringLiteral("storefront")};
    if (mesa.isFeria)
        return {QStringLiteral("Feria Disponible"), palette::brown800,
                QStringLiteral("storefront")};
    if (mesa.reserva == 2)
        return {QStringLiteral("Reservada"), palette::blue900, QStringLiteral("bookmark_added")};
    if (mesa.isCortesia && mesa.isOcupada)
        return {QStringLiteral("Cortesía (Ocupada)"), palette::pink700,
                QStringLiteral("card_giftcard")};
    if (mesa.isCortesia)
        return {QStringLiteral("Cortesía (Libre)"), palette::pink400,
                QStringLiteral("card_giftcard")};
    // For an ordinary occupied table, the join icon marks a table with an origin table.
    if (mesa.isOcupada)
        return {QStringLiteral("Ocupada"), palette::red700,
                mesa.origenMesapvn.isEmpty() ? QStringLiteral("people_outline")
                                             : QStringLiteral("join_inner")};
    return {QStringLiteral("Libre"), palette::green600, QStringLiteral("table_restaurant")};
}

// A free courtesy table and a free plain table are not active; a reserved table is active only
// when reserva is 2.
bool isActiveMesa(const MesaPv &mesa) {
    return mesa.isOcupada || mesa.isDelivery || mesa.isMesaAbierta || mesa.reserva == 2 ||
           mesa.isFeria;
}

MesaCardData mesaCardData(const MesaPv &mesa, const QHash<QString, QString> &draftCustomerNames,
                          const QHash<QString, QStringList> &linkedTablesByMain) {
    const MesaCardStyle style = mesaCardStyle(mesa);
    MesaCardData card;
    card.mesapvn = mesa.mesapvn;
    card.label = style.label.toUpper();
    card.color = style.color;
    card.icon = style.icon;
    // Green600 is used only by "Libre" in the chain above, so every table but a free one shows the
    // dot.
    card.showDot = style.color != palette::green600;
    card.active = isActiveMesa(mesa);
    // The tables linked to this main table, e.g. ["M2", "M3"] gives "M2, M3"; empty when there are
    // none.
    card.linkedTables = linkedTablesByMain.value(mesa.mesapvn).join(QStringLiteral(", "));
    // Set on a table that has an origin, not on the main table.
    card.linked = !mesa.origenMesapvn.isEmpty();
    const auto draftName = draftCustomerNames.constFind(mesa.mesapvn);
    card.hasDraft = draftName != draftCustomerNames.cend();
    // A reservation comes first: for example, 4 guests show "4 personas" plus the date and time.
    if (mesa.reserva == 2) {
        card.detail = MesaCardData::reservation;
        card.detailLines = {mesa.nombreCliente,
                            QStringLiteral("%1 personas").arg(mesa.cantidadPersonas),
                            QStringLiteral("%1 a las %2").arg(mesa.fechaReserva, mesa.horaReserva)};
    } else if ((mesa.isDelivery || mesa.isMesaAbierta) && card.hasDraft) {
        card.detail = MesaCardData::customer;
        card.detailLines = {*draftName};
    } else {
        card.detail = MesaCardData::waiter;
        // Shows "No asignado" when no waiter is set.
        card.detailLines = {mesa.permesapv.isEmpty() ? QStringLiteral("No asignado")
                                                     : mesa.permesapv};
    }
    return card;
}
