#pragma once

#include "screens/mesas_screen/mesas_state.h"

// What one status poll makes of the floor: the tables with their new state, the alerts found
// and the alerts to announce, in the order they are to be shown.
struct StatusPollResult {
    QList<MesaPv> mesas;
    QList<AlertMessage> alerts;
    QList<AlertMessage> announcements;
    // The visible tables are not those of the last full load: another device linked or
    // released tables, or a table came or went. Only a full load shows that.
    bool structureChanged = false;
};

// Merges the status entries into the tables of `state`. A table without an entry (hidden,
// or gone since the last full load) stays as it is. An alert is announced when the table's
// alert changed to a new value, the table is in the selected location and the same alert was
// not listed before; an alert listed before keeps its time. Throws AppError when an entry lacks an
// integer `alerta`, `ocupado` or `RESERVA`: then nothing of the poll applies.
StatusPollResult applyStatusPoll(const MesasState &state, const QList<MesaStatus> &statuses);
