/*
 * Builds the data one ticket card draws from a Comanda, with colours from comandaColours and, on
 * the every-station view, the next whole-ticket action. linesForView hands the lines to QML
 * through viewList.
 */
#include "screens/comandas_screen/comanda_card.h"

#include "app/view_list.h"

namespace {
constexpr int statusNueva = 1;
constexpr int statusEnPreparacion = 2;
constexpr int statusTerminada = 3;
} // namespace

QVariantList ComandaCardData::linesForView() const {
    return viewList(lines);
}

ComandaCardData comandaCard(const Comanda &comanda, const std::optional<QString> &ubicacion,
                            const AlertThresholds &thresholds, const QDateTime &now, bool busy) {
    const ComandaColours colours = comandaColours(
        comanda.comandaStatus, std::chrono::seconds(comanda.fechaHora.secsTo(now)), thresholds);
    ComandaCardData card{.nrofave = comanda.nrofave,
                         .codcli = comanda.codcli,
                         .tiempo = comanda.tiempoTranscurrido(now),
                         .accent = colours.accent,
                         .timeColor = colours.time,
                         .showToggles = ubicacion.has_value(),
                         .busy = busy};
    // Under a station only its lines are listed; with no station every line is. Each line is
    // marked done when its item status is statusTerminada.
    for (const ComandaItem &item : comanda.items)
        if (!ubicacion || item.ubicacion == *ubicacion)
            card.lines.append({item.itemId, item.desart, item.canven, item.desser,
                               item.itemStatus == statusTerminada});
    // A whole ticket is advanced only from the view of every station.
    if (!ubicacion && comanda.comandaStatus != statusTerminada) {
        const bool isNew = comanda.comandaStatus == statusNueva;
        card.action = isNew ? QStringLiteral("MARCHAR") : QStringLiteral("TERMINAR TODO");
        card.nextStatus = isNew ? statusEnPreparacion : statusTerminada;
    }
    return card;
}
