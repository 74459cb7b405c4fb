/*
 * Lets tests and benchmarks start the catalogue screen's private flows directly and tell whether
 * its loads have ended, so one flow can be run and awaited without going through the view.
 */
#pragma once

#include "screens/products_screen/products_screen.h"

// Reaches the catalogue's flows the way its view does, so tests and benchmarks can run one flow
// and wait for it.
class ProductsScreenProbe {
public:
    // True only once both the catalogue load and the cart-lines load have left Loading.
    static bool loaded(const ProductsScreen &screen) {
        return screen._loadState != LoadState::Loading && screen._linesState != LoadState::Loading;
    }
    static QCoro::Task<> quickAdd(ProductsScreen &screen, const QString &codart) {
        // The article is looked up by codart in the screen's catalogue and dereferenced, so codart
        // must be one the catalogue holds.
        return screen._quickAdd(*screen._catalogue.find(codart));
    }
    static QCoro::Task<> showAddDialog(ProductsScreen &screen, const QString &codart) {
        return screen._showAddDialog(*screen._catalogue.find(codart));
    }
    static QCoro::Task<> editNotes(ProductsScreen &screen, int lineId) {
        return screen._editNotes(lineId);
    }
    static QCoro::Task<> separateAccounts(ProductsScreen &screen) {
        return screen._separateAccounts();
    }
    static QCoro::Task<> showRecommendations(ProductsScreen &screen) {
        return screen._showRecommendations();
    }
    static QCoro::Task<> goToReview(ProductsScreen &screen) { return screen._goToReview(); }
    static QCoro::Task<> reconnect(ProductsScreen &screen) { return screen._reconnect(); }
};
