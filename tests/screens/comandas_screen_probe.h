#pragma once

#include "screens/comandas_screen/comandas_screen.h"

// Reaches the kitchen display's flows, its clock and its reads, so tests and benchmarks can run
// one flow, move time on, or hold a read's answer back.
class ComandasScreenProbe {
public:
    static bool loaded(const ComandasScreen &screen) { return !screen._isLoading; }
    static void setClock(ComandasScreen &screen, ComandasScreen::Clock clock) {
        screen._clock = std::move(clock);
    }
    static ComandasScreen::Reader &reader(ComandasScreen &screen) { return screen._readComandas; }
    static QCoro::Task<> loadInitialData(ComandasScreen &screen) {
        return screen._loadInitialData();
    }
    static QCoro::Task<> fetch(ComandasScreen &screen, bool showLoading) {
        return screen._fetchComandas(showLoading);
    }
    static void refreshTick(ComandasScreen &screen) { screen._onRefreshTick(); }
    static QCoro::Task<> updateComandaStatus(ComandasScreen &screen, const QString &nrofave,
                                             int status) {
        return screen._updateComandaStatus(nrofave, status);
    }
    static QCoro::Task<> updateItemStatus(ComandasScreen &screen, int itemId,
                                          const QString &nrofave, int status) {
        return screen._updateItemStatus(itemId, nrofave, status);
    }
    static QCoro::Task<> showSettings(ComandasScreen &screen) {
        return screen._showSettingsDialog();
    }
    static QCoro::Task<> selectDate(ComandasScreen &screen) { return screen._selectDate(); }
    // Shows `lists` as if a refresh had just read them.
    static void apply(ComandasScreen &screen, const ComandasScreen::ComandaLists &lists) {
        screen._activeComandas = lists.active;
        screen._finishedComandas = lists.finished;
        screen._publish();
    }
    static AlertThresholds thresholds(const ComandasScreen &screen) { return screen._thresholds; }
    static const QList<Comanda> &active(const ComandasScreen &screen) {
        return screen._activeComandas;
    }
};
