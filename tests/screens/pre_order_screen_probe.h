#pragma once

#include "screens/pre_order_screen/pre_order_screen.h"

// Reaches the order review's lines and runs its flows the way its view does, so tests can wait
// for one flow to end.
class PreOrderScreenProbe {
public:
    static const QList<ReviewLine> &lines(const PreOrderScreen &review) { return review._lines; }
    static const QList<Person> &people(const PreOrderScreen &review) { return review._people; }
    static bool extrasLoaded(const PreOrderScreen &review) { return !review._loadingExtras; }
    static LineEditState *editor(const PreOrderScreen &review) { return review._editor; }

    static QCoro::Task<> submit(PreOrderScreen &review, const QString &personId) {
        return review._submitPersonOrder(personId);
    }
    static QCoro::Task<> changeQuantity(PreOrderScreen &review, int lineId, int delta) {
        return review._changeQuantity(lineId, delta);
    }
    static QCoro::Task<> edit(PreOrderScreen &review, int lineId) {
        return review._editLine(lineId);
    }
};
