#pragma once

#include "screens/mesas_screen/mesas_screen.h"

// Reaches the table floor's state and flows the way its view and timers do, so tests and
// benchmarks can run one poll or one flow and wait for it.
class MesasScreenProbe {
public:
    static const MesasState &state(const MesasScreen &floor) { return floor._state(); }
    // The tests run the polls themselves.
    static void stopPolling(MesasScreen &floor) { floor._pollTimer.stop(); }
    static bool isPolling(const MesasScreen &floor) { return floor._pollTimer.isActive(); }
    static int pollInterval(const MesasScreen &floor) { return floor._pollTimer.interval(); }

    static QCoro::Task<> fetchInitialMesas(MesasScreen &floor) {
        return floor._fetchInitialMesas();
    }
    static QCoro::Task<> reconnect(MesasScreen &floor) { return floor._reconnect(); }
    static QCoro::Task<> fetchMesasStatus(MesasScreen &floor) { return floor._fetchMesasStatus(); }
    static void applyMesasStatus(MesasScreen &floor, const QList<MesaStatus> &statuses) {
        floor._applyMesasStatus(statuses);
    }
    static const QList<MesaPv> &filteredMesas(MesasScreen &floor) {
        return floor._getFilteredAndSortedMesas();
    }
    static void publish(MesasScreen &floor, MesasState::Changes changes) {
        floor._publish(std::move(changes));
    }

    static QCoro::Task<> navigateToMesa(MesasScreen &floor, MesaPv mesa) {
        return floor._navigateToMesa(std::move(mesa));
    }
    static QCoro::Task<> menuAction(MesasScreen &floor, MenuPrincipalAcciones action) {
        return floor._onMenuAction(action);
    }
    static QCoro::Task<> alertCenter(MesasScreen &floor, QList<AlertMessage> alerts,
                                     QList<MesaPv> mesas) {
        return floor._showAlertCenterDialog(std::move(alerts), std::move(mesas));
    }
};
