#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "models/order.h"
#include "screens/order_screen/table_order.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class MySqlService;

// The pick-up counter of one occupied fair table: its order as the database holds it, the
// message that tells the customer the order is ready, and the delivery, which deletes the order
// and the table's customer so the table is free for the next sale.
//
// A notification may run beside a delivery (the customer may already be at the counter); a
// second notification waits for the first. A delivery is one write: the button stays disabled
// from the first tap until its outcome, and the back action is held while the delete runs.
class OrderFeriaScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the floor")
    Q_PROPERTY(bool hasTable READ hasTable CONSTANT)
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY orderChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY orderChanged)
    Q_PROPERTY(QVariantList lines READ linesForView NOTIFY orderChanged)
    Q_PROPERTY(QString total READ totalText NOTIFY orderChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool delivering READ delivering NOTIFY deliveringChanged)

public:
    // Starts loading the order of the table, when a table is given.
    OrderFeriaScreen(AppShell &shell, QString mesapvn);

    QString title() const override;
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/OrderFeria/OrderFeriaView.qml"));
    }

    bool hasTable() const { return !_mesapvn.isEmpty(); }
    LoadState::Value loadState() const { return _tableOrder.loadState(); }
    QString failureText() const { return _tableOrder.failureText(); }
    QVariantList linesForView() const { return _tableOrder.linesForView(); }
    QString totalText() const { return _tableOrder.totalText(); }
    bool refreshing() const { return _tableOrder.refreshing(); }
    // A notification is on its way to the customer.
    bool sending() const { return _sending; }
    // The delivery was asked for and has not ended yet.
    bool delivering() const { return _delivering; }

    // What the view asks for.
    Q_INVOKABLE void refreshOrder() { _tableOrder.load(); }
    Q_INVOKABLE void sendWhatsAppNotification();
    Q_INVOKABLE void entregarPedido();

signals:
    void orderChanged();
    void refreshingChanged();
    void sendingChanged();
    void deliveringChanged();

private:
    QCoro::Task<> _notify();
    QCoro::Task<> _deliver();
    void _setSending(bool sending);
    void _setDelivering(bool delivering);

    QString _mesapvn;
    std::shared_ptr<MySqlService> _service;
    TableOrder _tableOrder;
    bool _sending = false;
    bool _delivering = false;
};
