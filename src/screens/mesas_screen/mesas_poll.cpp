/*
 * Turns one status poll into the next floor. Each table with an entry gets its alert, occupancy
 * and reservation from it, each alert above 1 becomes one AlertMessage, and alerts newly raised
 * inside the view become announcements. Entries are matched by table code and earlier alerts by
 * equality, so an alert's first-seen time carries over. The integer checks run table by table, so
 * one unusable entry throws out of the whole merge.
 */
#include "screens/mesas_screen/mesas_poll.h"

#include "core/app_error.h"

#include <QSet>

namespace {
// Only integer variant types pass; a text such as "2" or a double throws, and the exception ends
// the merge.
int integerEntry(const MesaStatus &status, const QVariant &value, const char *key) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        throw AppError(QStringLiteral("El estado de la mesa %1 no trae un %2 entero.")
                           .arg(status.mesapvn, QLatin1String(key)));
    }
}

// The type of the alert the table raised with this poll, or 0.
int raisedAlert(const MesaPv &before, int alerta) {
    // Example: a table already pending that polls alerta 2 raises nothing, while alerta 4 raises
    // when the previous alerta was not 4.
    const bool raised = (alerta == 2 && !before.isPendiente) ||
                        (alerta == 3 && !before.isPreCuenta) ||
                        ((alerta == 4 || alerta == 5) && before.alerta != alerta);
    return raised ? alerta : 0;
}
} // namespace

StatusPollResult applyStatusPoll(const MesasState &state, const QList<MesaStatus> &statuses) {
    QHash<QString, const MesaStatus *> byCode;
    byCode.reserve(statuses.size());
    for (const MesaStatus &status : statuses)
        byCode.insert(status.mesapvn, &status);
    const QSet<AlertMessage> previous(state.activeAlerts.cbegin(), state.activeAlerts.cend());

    StatusPollResult result;
    QSet<QString> visible;
    for (const MesaPv &mesa : state.allMesas)
        if (mesa.statusm == 1)
            visible.insert(mesa.mesapvn);
    // Example: 20 visible tables against 21 distinct codes in the poll, or a visible code missing
    // from it, marks the structure as changed.
    result.structureChanged =
        visible.size() != byCode.size() ||
        std::any_of(visible.cbegin(), visible.cend(),
                    [&byCode](const QString &code) { return !byCode.contains(code); });
    result.mesas.reserve(state.allMesas.size());
    QSet<AlertMessage> found;
    for (const MesaPv &before : state.allMesas) {
        const MesaStatus *status = byCode.value(before.mesapvn);
        if (!status) {
            // A table without an entry is copied unchanged.
            result.mesas.append(before);
            continue;
        }
        const int alerta = integerEntry(*status, status->alerta, "alerta");
        const int raised = raisedAlert(before, alerta);
        const int ocupado = integerEntry(*status, status->ocupado, "ocupado");
        const int reserva = integerEntry(*status, status->reserva, "RESERVA");
        const MesaPv &mesa =
            result.mesas.emplace_back(before.copyWithStatus(alerta, ocupado, reserva));
        // Alerta 0 or 1 makes no alert.
        if (alerta <= 1)
            continue;
        AlertMessage alert = AlertMessage::fromMesa(mesa);
        // A table with two active reservations comes twice in the floor load: one alert.
        if (found.contains(alert))
            continue;
        // An alert listed before keeps the time it was first seen.
        if (const auto seen = previous.constFind(alert); seen != previous.cend())
            alert.timestamp = seen->timestamp;
        found.insert(alert);
        const bool inView = !state.selectedUbicacion || *state.selectedUbicacion == mesa.ubicamesa;
        // Announced only when raised by this poll, inside the selected location, and absent from
        // the previous alert list.
        if (inView && raised && !previous.contains(alert))
            result.announcements.append(alert);
        result.alerts.append(std::move(alert));
    }
    return result;
}
