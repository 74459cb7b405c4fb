#pragma once

#include "app/screen.h"
#include "models/cart_item_feria.h"
#include "models/user.h"
#include "screens/client_editor/client_editor.h"
#include "screens/pre_order_feria_screen/feria_review.h"
#include "services/draft_service_feria.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class MySqlService;

// What the kiosk (or the fair products screen) hands to the fair review: the fair table the
// sale was put on, the operator and the cart.
struct PreOrderFeriaArguments {
    QString mesapvn;
    User user;
    QList<CartItemFeria> cart;
};

// The review of a counter sale before it reaches the kitchen: totals, the customer to notify,
// the observation and "Enviar comanda". It closes with "success" once the order is committed
// and with no result when the operator goes back.
//
// While the order is being sent the back action is held and a second press does nothing: the
// opener must learn whether its table got the order. Once the server has committed it, the
// sale is done, whatever happens to the local draft afterwards.
class PreOrderFeriaScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the kiosk")
    Q_PROPERTY(int totalItems READ totalItems CONSTANT)
    Q_PROPERTY(QString totalBs READ totalBs CONSTANT)
    Q_PROPERTY(QString totalUsd READ totalUsd CONSTANT)
    Q_PROPERTY(QVariantList lines READ lines CONSTANT)
    Q_PROPERTY(QString observacion READ observacion WRITE setObservacion NOTIFY observacionChanged)
    Q_PROPERTY(QString customerTitle READ customerTitle NOTIFY clienteChanged)
    Q_PROPERTY(QString customerSubtitle READ customerSubtitle NOTIFY clienteChanged)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY clienteChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    PreOrderFeriaScreen(AppShell &shell, PreOrderFeriaArguments arguments);

    QString title() const override {
        return QStringLiteral("Confirmar Pedido - Mesa ") + _arguments.mesapvn;
    }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/PreOrderFeria/PreOrderFeriaView.qml"));
    }

    int totalItems() const { return _totals.items; }
    // Empty when the total is 0: the summary leaves it out.
    QString totalBs() const;
    QString totalUsd() const;
    QVariantList lines() const;

    QString observacion() const { return _observacion; }
    void setObservacion(const QString &observacion);

    const ClienteForm &cliente() const { return _cliente; }
    QString customerTitle() const;
    QString customerSubtitle() const;
    bool hasCustomer() const { return !_cliente.nombre.isEmpty(); }
    bool sending() const { return _sending; }

    // The customer card: the customer sheet, prefilled with the customer so far.
    Q_INVOKABLE void editClient();
    // "Enviar comanda".
    Q_INVOKABLE void confirmOrder();

signals:
    void observacionChanged();
    void clienteChanged();
    void sendingChanged();

private:
    friend class PreOrderFeriaScreenProbe; // tests await the flows to their end

    QCoro::Task<> _editClient();
    QCoro::Task<> _confirmOrder();
    void _setSending(bool sending);

    PreOrderFeriaArguments _arguments;
    std::shared_ptr<MySqlService> _service;
    DraftServiceFeria _draftService;
    FeriaReviewTotals _totals;

    QString _observacion = defaultFeriaObservation;
    ClienteForm _cliente;
    bool _sending = false;
};
