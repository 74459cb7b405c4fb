#pragma once

#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"

// Runs the fair review's flows the way its view does, so a test can wait for one to end.
class PreOrderFeriaScreenProbe {
public:
    static QCoro::Task<> confirmOrder(PreOrderFeriaScreen &review) {
        return review._confirmOrder();
    }
    static QCoro::Task<> editClient(PreOrderFeriaScreen &review) { return review._editClient(); }
};
