#pragma once

#include "models/comanda.h"

#include <QColor>
#include <chrono>
#include <optional>

// The rules of the kitchen display that do not depend on the screen: which tickets a station
// sees, how late a ticket is, how tickets are paged.

// The delay thresholds: older than `first` a ticket is late, older than `second` urgent.
struct AlertThresholds {
    std::chrono::minutes first{10};
    std::chrono::minutes second{20};

    bool operator==(const AlertThresholds &) const = default;
};

// The tickets a page shows under a station (none: every ticket). On the active page a station
// sees a ticket while one of its lines there is not done; on the finished page, when it has a
// line there at all.
QList<Comanda> comandasForStation(const QList<Comanda> &comandas,
                                  const std::optional<QString> &ubicacion, bool activeView);

// Active tickets older than the urgent threshold. Under a station only tickets with an open
// line of that station count: a ticket waiting on other stations is not this kitchen's delay.
int delayedComandas(const QList<Comanda> &active, const std::optional<QString> &ubicacion,
                    const AlertThresholds &thresholds, const QDateTime &now);

// A ticket's colours: its accent (strip and button) and its elapsed time's.
struct ComandaColours {
    QColor accent;
    QColor time;
};

// Done tickets are green whatever their age; otherwise blue, orange past the first threshold,
// red past the second.
ComandaColours comandaColours(int comandaStatus, std::chrono::seconds age,
                              const AlertThresholds &thresholds);

// The tablet layout's pages: eight tickets each.
constexpr int comandasPerPage = 8;
int comandaPageCount(int tickets);
// The page to stand on after the list changed: the same one while it exists, else the last.
int clampedComandaPage(int page, int tickets);
