/*
 * Each static method forwards to one member of the screen it is given, and flow methods return
 * that member's QCoro task, so a caller such as QCoro::waitFor can run the flow to its end;
 * fixtures poll the loaded checks before driving any flow.
 */
#pragma once

#include "screens/order_screen/order_screen.h"
#include "screens/split_screen/split_screen.h"

// Reaches the flows of the order and split screens the way their views do, so tests can run one
// flow and wait for it.
class OrderScreenProbe {
public:
    // A screen that has finished its first load but is refreshing still counts as not loaded.
    static bool loaded(const OrderScreen &screen) {
        return screen.loadState() != LoadState::Loading && !screen.refreshing();
    }
    static QCoro::Task<> load(OrderScreen &screen) { return screen._tableOrder.load(); }
    static QCoro::Task<> showLineTime(OrderScreen &screen, int line) {
        // `line` must name a line the screen holds, since the result of _line is dereferenced
        // unchecked; addUnits shares this rule.
        return screen._showLineTime(*screen._line(line));
    }
    static QCoro::Task<> addUnits(OrderScreen &screen, int line) {
        return screen._addUnits(*screen._line(line));
    }
    static QCoro::Task<> editObservation(OrderScreen &screen) { return screen._editObservation(); }
    static QCoro::Task<> requestPreBill(OrderScreen &screen) { return screen._requestPreBill(); }
    static QCoro::Task<> openSplit(OrderScreen &screen) { return screen._openSplit(); }
    static QCoro::Task<> openCatalogue(OrderScreen &screen) { return screen._openCatalogue(); }
    static QCoro::Task<> changeTable(OrderScreen &screen) { return screen._changeTable(); }
};

class SplitScreenProbe {
public:
    // Only the load state counts here, since the split screen is not checked for a refresh.
    static bool loaded(const SplitScreen &screen) {
        return screen.loadState() != LoadState::Loading;
    }
    static QCoro::Task<> load(SplitScreen &screen) { return screen._loadAccounts(); }
    static QCoro::Task<> addAccount(SplitScreen &screen) { return screen._addAccount(); }
    static QCoro::Task<> moveLine(SplitScreen &screen, int account, int line) {
        return screen._moveLine(account, line);
    }
    static QCoro::Task<> deleteAccount(SplitScreen &screen, int account) {
        return screen._deleteAccount(account);
    }
    static QCoro::Task<> finish(SplitScreen &screen) { return screen._finish(); }
};
