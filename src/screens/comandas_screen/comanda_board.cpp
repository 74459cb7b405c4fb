/*
 * Pure rules of the kitchen board: which tickets a station sees, how many are urgent, which
 * colours a ticket gets and how the list splits into pages. delayedComandas reuses seenByStation
 * in its active mode.
 */
#include "screens/comandas_screen/comanda_board.h"

#include <algorithm>

namespace {
constexpr int statusTerminada = 3;

// In the active view a ticket needs a line at this station that is not done; in the finished view
// any line at this station is enough.
bool seenByStation(const Comanda &comanda, const QString &ubicacion, bool activeView) {
    return std::any_of(comanda.items.cbegin(), comanda.items.cend(), [&](const ComandaItem &item) {
        return item.ubicacion == ubicacion && (!activeView || item.itemStatus != statusTerminada);
    });
}
} // namespace

QList<Comanda> comandasForStation(const QList<Comanda> &comandas,
                                  const std::optional<QString> &ubicacion, bool activeView) {
    if (!ubicacion)
        return comandas;
    QList<Comanda> shown;
    for (const Comanda &comanda : comandas)
        if (seenByStation(comanda, *ubicacion, activeView))
            shown.append(comanda);
    return shown;
}

int delayedComandas(const QList<Comanda> &active, const std::optional<QString> &ubicacion,
                    const AlertThresholds &thresholds, const QDateTime &now) {
    return int(std::count_if(active.cbegin(), active.cend(), [&](const Comanda &comanda) {
        // Age runs from fechaHora to now. A future fechaHora gives a negative age, and a ticket
        // exactly at the threshold is not counted, since the test is strict.
        const std::chrono::seconds age{comanda.fechaHora.secsTo(now)};
        return age > thresholds.second && (!ubicacion || seenByStation(comanda, *ubicacion, true));
    }));
}

// Done is tested first, so an old finished ticket never turns urgent; the second threshold is
// tested before the first.
ComandaColours comandaColours(int comandaStatus, std::chrono::seconds age,
                              const AlertThresholds &thresholds) {
    const QColor grey600(0xFF757575);
    if (comandaStatus == statusTerminada)
        return {QColor(0xFF43A047), grey600};
    if (age > thresholds.second)
        return {QColor(0xFFE53935), QColor(0xFFD32F2F)};
    if (age > thresholds.first)
        return {QColor(0xFFFB8C00), QColor(0xFFEF6C00)};
    return {QColor(0xFF42A5F5), grey600};
}

int comandaPageCount(int tickets) {
    // Ceiling division: 0 tickets give 0 pages, 8 give 1, 9 give 2. A negative count counts as 0.
    return (std::max(tickets, 0) + comandasPerPage - 1) / comandasPerPage;
}

int clampedComandaPage(int page, int tickets) {
    // With no tickets the upper bound is max(-1, 0) = 0, so page 0. With 9 tickets, page 5 becomes
    // 1.
    return std::clamp(page, 0, std::max(comandaPageCount(tickets) - 1, 0));
}
