/*
 * Pure functions over table lists that decide what the floor shows. passesFilter defines each
 * status filter, and filterCounts and filterAndSortMesas build on it, while linkCandidates tests
 * the same flags directly. Tables with statusm 0 are left out of counts, lists and candidates but
 * are the input of linkedTablesByMain. The administrator flag from isAdministrator changes what
 * "Todas" counts, which chips appear and which tables are listed.
 */
#include "screens/mesas_screen/mesas_filters.h"

#include <algorithm>

bool isAdministrator(const QString &tipper) {
    return tipper == QLatin1String("1");
}

bool passesFilter(MesaFilterStatus filter, const MesaPv &mesa) {
    // Only reserva 2 counts as reserved; other values leave the table unreserved for every filter.
    const bool reservada = mesa.reserva == 2;
    switch (filter) {
    case MesaFilterStatus::todas:
        return true;
    case MesaFilterStatus::libres:
        // Free means no flag at all, so a table under pre-account or fair is not free even when
        // not occupied.
        return !mesa.isOcupada && !mesa.isPendiente && !mesa.isDelivery && !reservada &&
               !mesa.isPreCuenta && !mesa.isMesaAbierta && !mesa.isFeria && !mesa.isCortesia;
    case MesaFilterStatus::ocupadas:
        // Occupied delivery, reserved, fair or courtesy tables count only under their own filters.
        // Pending and pre-account tables can pass this filter as well, so one table may count
        // under several chips.
        return mesa.isOcupada && !mesa.isDelivery && !reservada && !mesa.isFeria &&
               !mesa.isCortesia;
    case MesaFilterStatus::pendientes:
        return mesa.isPendiente;
    case MesaFilterStatus::precuenta:
        return mesa.isPreCuenta;
    case MesaFilterStatus::delivery:
        return mesa.isDelivery;
    case MesaFilterStatus::reservadas:
        return reservada;
    case MesaFilterStatus::mesaAbierta:
        return mesa.isMesaAbierta;
    case MesaFilterStatus::feria:
        return mesa.isFeria;
    case MesaFilterStatus::mesaCortesia:
        return mesa.isCortesia;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

FilterCounts filterCounts(const QList<MesaPv> &mesas, bool administrator) {
    FilterCounts counts{};
    for (const MesaPv &mesa : mesas) {
        // Tables with statusm 0 are neither counted nor listed.
        if (mesa.statusm == 0)
            continue;
        for (int f = 0; f < mesaFilterCount; ++f) {
            const auto filter = MesaFilterStatus(f);
            // In the waiter view a delivery table is left out of "Todas" only; it still counts
            // under "Delivery", whose chip that view does not show.
            if (filter == MesaFilterStatus::todas && mesa.isDelivery && !administrator)
                continue;
            if (passesFilter(filter, mesa))
                ++counts[f];
        }
    }
    return counts;
}

QString filterChipLabel(MesaFilterStatus filter, int count) {
    static const std::array<QString, mesaFilterCount> labels{
        QStringLiteral("Todas"),      QStringLiteral("Libres"),     QStringLiteral("Ocupadas"),
        QStringLiteral("Pendientes"), QStringLiteral("Pre-cuenta"), QStringLiteral("Delivery"),
        QStringLiteral("Reservadas"), QStringLiteral("Abiertas"),   QStringLiteral("Feria"),
        QStringLiteral("Cortesía")};
    // Indexed by the enum value, so the labels keep the enumerators' order.
    const QString &label = labels[size_t(filter)];
    return count >= 1 ? QStringLiteral("%1 (%2)").arg(label).arg(count) : label;
}

QList<FilterChip> filterChips(const FilterCounts &counts, MesaFilterStatus current,
                              bool administrator) {
    QList<FilterChip> chips;
    for (int f = 0; f < mesaFilterCount; ++f) {
        const auto filter = MesaFilterStatus(f);
        if (filter == MesaFilterStatus::delivery && !administrator)
            continue;
        // The filter travels as its int value, the form selectFilter takes back.
        chips.append({.filter = f,
                      .label = filterChipLabel(filter, counts[f]),
                      .selected = filter == current});
    }
    return chips;
}

QList<MesaPv> filterAndSortMesas(const MesasState &state, bool administrator) {
    QList<MesaPv> mesas;
    for (const MesaPv &mesa : state.allMesas) {
        if (mesa.statusm == 0)
            continue;
        // The waiter view drops delivery and open tables whatever the filter.
        if (!administrator && (mesa.isDelivery || mesa.isMesaAbierta))
            continue;
        if (state.selectedUbicacion && mesa.ubicamesa != *state.selectedUbicacion)
            continue;
        if (passesFilter(state.currentFilter, mesa))
            mesas.append(mesa);
    }
    // A stable sort keeps the load order among equal names; descending swaps the arguments instead
    // of reversing, so ties keep that order too.
    if (state.currentSort == MesaSortOrder::nombreAsc)
        std::stable_sort(mesas.begin(), mesas.end(),
                         [](const MesaPv &a, const MesaPv &b) { return a.mesapv < b.mesapv; });
    else
        std::stable_sort(mesas.begin(), mesas.end(),
                         [](const MesaPv &a, const MesaPv &b) { return b.mesapv < a.mesapv; });
    return mesas;
}

QHash<QString, QStringList> linkedTablesByMain(const QList<MesaPv> &mesas) {
    QHash<QString, QStringList> linked;
    for (const MesaPv &mesa : mesas)
        if (mesa.statusm == 0 && !mesa.origenMesapvn.isEmpty())
            linked[mesa.origenMesapvn].append(mesa.mesapvn);
    for (QStringList &codes : linked)
        codes.sort();
    return linked;
}

QList<AlertMessage> visibleAlerts(const MesasState &state) {
    if (!state.selectedUbicacion)
        return state.activeAlerts;
    // Built from every table, hidden ones included, so their alerts can still be placed.
    QHash<QString, QString> ubicacionOf;
    for (const MesaPv &mesa : state.allMesas)
        ubicacionOf.insert(mesa.mesapvn, mesa.ubicamesa);
    QList<AlertMessage> alerts;
    for (const AlertMessage &alert : state.activeAlerts) {
        const auto found = ubicacionOf.constFind(alert.mesapvn);
        // An alert for a code absent from the table list is dropped.
        if (found != ubicacionOf.cend() && *found == *state.selectedUbicacion)
            alerts.append(alert);
    }
    return alerts;
}

QList<MesaPv> linkCandidates(const QList<MesaPv> &mesas) {
    QList<MesaPv> candidates;
    for (const MesaPv &mesa : mesas)
        if (mesa.statusm == 1 && mesa.alerta == 1 && !mesa.isOcupada && !mesa.isDelivery &&
            !mesa.isFeria && !mesa.isMesaAbierta && !mesa.isCortesia && mesa.reserva != 2)
            candidates.append(mesa);
    return candidates;
}

int gridColumns(double width) {
    // Division truncates: 500 points give 2, 720 give 4, 1000 give 5, and 100 give 0, raised to 2.
    return std::clamp(int(width / 180), 2, 5);
}
