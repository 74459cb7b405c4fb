#pragma once

#include "device.h"
#include "models/mesa_pv.h"

#include <QHash>

class OrderScreen;
class PreOrderScreen;
class ProductsScreen;

// A waiter with the administrator's view: opens free tables and sends their first order (over
// one to three diners), adds to open orders, moves an order to a free table, asks for the
// pre-bill and splits a bill, all from the table floor through the screens' own flows. With a
// shared table it also sends an order to that table at every multiple of the shared period,
// tapping "Enviar" at that very second.
class WaiterDevice : public Device {
    Q_OBJECT

public:
    using Device::Device;

protected:
    QCoro::Task<bool> _ensureHome(int action) override;
    QCoro::Task<> _act(int action) override;

private:
    // A table of the floor as the last poll left it.
    QList<MesaPv> _tables(const std::function<bool(const MesaPv &)> &wanted) const;
    QCoro::Task<> _order(int action, QString kind, MesaPv mesa, int lines, int diners,
                         qint64 sendAt);
    // Taps the table and waits for the screen it opens.
    QCoro::Task<Screen *> _openTable(MesaPv mesa, int action);
    QCoro::Task<OrderScreen *> _openOrder(int action, MesaPv mesa);
    QCoro::Task<bool> _catalogueReady(QPointer<ProductsScreen> catalogue, int action);
    // Fills the cart; the carts' tags by diner.
    QCoro::Task<QHash<QString, QString>> _fillCart(QPointer<ProductsScreen> catalogue, int lines,
                                                   int diners, int action);
    QCoro::Task<> _sendReview(QPointer<PreOrderScreen> review, QString kind, QString mesa,
                              QHash<QString, QString> tags, qint64 sendAt, int action);
    QCoro::Task<> _move(int action);
    QCoro::Task<> _preBill(int action, MesaPv mesa);
    QCoro::Task<> _split(int action, MesaPv mesa);
    // Back to the floor the way a waiter goes: the back action of each screen.
    QCoro::Task<> _leave(int action);
    QString _nextCart() { return QStringLiteral("%1-%2").arg(_options.name).arg(++_carts); }

    int _carts = 0;
};
