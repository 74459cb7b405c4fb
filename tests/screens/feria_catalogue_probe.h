#pragma once

#include "screens/products_feria_screen/feria_catalogue_screen.h"
#include "screens/products_feria_screen/products_feria_screen.h"

// Reaches the fair screens' flows the way their views do, so a test can run one flow and wait
// for it.
class FeriaCatalogueProbe {
public:
    static bool loaded(const FeriaCatalogueScreen &screen) {
        return screen._loadState != LoadState::Loading && screen._linesState != LoadState::Loading;
    }
    static QCoro::Task<> showPriceDialog(FeriaCatalogueScreen &screen, const QString &codart) {
        return screen._showPriceDialog(*screen._catalogue.find(codart));
    }
    static const ArticuloFeria &article(const FeriaCatalogueScreen &screen, const QString &codart) {
        return *screen._catalogue.find(codart);
    }
    static QCoro::Task<> editNotes(FeriaCatalogueScreen &screen, int lineId) {
        return screen._editNotes(lineId);
    }
    static QCoro::Task<> navigateToPreOrder(FeriaCatalogueScreen &screen) {
        return screen._navigateToPreOrder();
    }
    static QCoro::Task<> reconnect(FeriaCatalogueScreen &screen) { return screen._reconnect(); }
};
