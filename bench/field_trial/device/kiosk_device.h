#pragma once

#include "device.h"

class KioskoFeriaScreen;
class PreOrderFeriaScreen;

// The fair kiosk: about every 15 seconds, while a fair table is free, sells one to four
// products over the counter (the checkout claims a free fair table by itself), gives the
// customer's name and mobile and sends the order; about every 20 seconds it marks one waiting
// customer's order as picked up in the notification center, and now and then releases a fair
// table's QR through its tools.
class KioskDevice : public Device {
    Q_OBJECT

public:
    using Device::Device;

protected:
    QCoro::Task<bool> _ensureHome(int action) override;
    QCoro::Task<> _act(int action) override;

private:
    QCoro::Task<> _sell(int action);
    // Claims a table for the cart: the review it opens, or none.
    QCoro::Task<PreOrderFeriaScreen *> _checkout(int action);
    QCoro::Task<> _deliver(int action);
    QCoro::Task<> _release(int action);
    void _emptyCart();

    QPointer<KioskoFeriaScreen> _kiosk;
    int _sales = 0;
    qint64 _lastDelivery = 0;
    qint64 _lastSale = 0;
};
