/*
 * Drives the pick-up screen of a fair table. The constructor forwards TableOrder's change signals
 * as the screen's own and starts the first load; TableOrder holds the order data the properties
 * read. Notifying reads the table's client data and then sends the ready message. Delivering asks
 * for confirmation, deletes the order and closes the screen. The sending and delivering flags
 * reject a second start of the same action and are exposed to the view.
 */
#include "screens/order_feria_screen/order_feria_screen.h"

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "app/view_list.h"
#include "core/app_error.h"
#include "core/money.h"
#include "screens/feria_tools/order_ready.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
const ConfirmRequest deliveryQuestion{
    .title = QStringLiteral("Confirmar Pedido Entregado"),
    .message = QStringLiteral(
        "¿Estás seguro de que deseas marcar este pedido como entregado y liberar la mesa?"),
    .cancelText = QStringLiteral("Cancelar"),
    .confirmText = QStringLiteral("Confirmar"),
    .confirmColor = palette::success};
} // namespace

// _service is built before _tableOrder, which receives it; the header declares them in that order,
// and members are initialized in declaration order.
OrderFeriaScreen::OrderFeriaScreen(AppShell &shell, QString mesapvn)
    : Screen(shell)
    , _mesapvn(std::move(mesapvn))
    , _service(MySqlService::create())
    , _tableOrder(shell, _service, _mesapvn, this) {
    connect(&_tableOrder, &TableOrder::changed, this, &OrderFeriaScreen::orderChanged);
    connect(&_tableOrder, &TableOrder::refreshingChanged, this,
            &OrderFeriaScreen::refreshingChanged);
    _tableOrder.load();
}

QString OrderFeriaScreen::title() const {
    return hasTable() ? QStringLiteral("Pedido - Mesa Feria ") + _mesapvn : QStringLiteral("Error");
}

// Both setters emit on every call, even when the value is unchanged.
void OrderFeriaScreen::_setSending(bool sending) {
    _sending = sending;
    emit sendingChanged();
}

void OrderFeriaScreen::_setDelivering(bool delivering) {
    _delivering = delivering;
    emit deliveringChanged();
}

// Notifying the customer

void OrderFeriaScreen::sendWhatsAppNotification() {
    if (hasTable() && !_sending)
        _notify();
}

QCoro::Task<> OrderFeriaScreen::_notify() {
    QPointer self(this);
    _setSending(true);
    QString nombre;
    QString failure;
    // A failure while reading the client or sending the message becomes the failure text. The name
    // is kept only after the send completes.
    try {
        auto read = _service->getClientDataForTable(_mesapvn);
        const ClienteMesa cliente = co_await read;
        auto sent =
            notifyOrderReady(_service, _mesapvn, cliente.nombre, cliente.telefono_raw,
                             QStringLiteral("Esta mesa no tiene un número de cliente asignado."));
        co_await sent;
        nombre = cliente.nombre;
    } catch (const std::exception &error) {
        failure = errorMessage(error);
    }
    // If the screen was deleted during the awaits, it returns without touching its flags or
    // showing a notice.
    if (!self)
        co_return;
    _setSending(false);
    _shell.notices()->show(failure.isEmpty()
                               ? Notice::information(QStringLiteral("Notificación enviada a ") +
                                                     nombre + QLatin1Char('.'))
                               : Notice::failure(QStringLiteral("Error al notificar: ") + failure));
}

// Delivering

void OrderFeriaScreen::entregarPedido() {
    if (hasTable() && !_delivering)
        _deliver();
}

QCoro::Task<> OrderFeriaScreen::_deliver() {
    QPointer self(this);
    // The flag is set before the question is asked, so taps during the question are already
    // ignored.
    _setDelivering(true);
    auto asked = ask(deliveryQuestion);
    const std::optional<bool> confirmed = co_await asked;
    if (!self)
        co_return;
    // A cancelled or dismissed question clears the flag and leaves the order untouched.
    if (!confirmed.value_or(false)) {
        _setDelivering(false);
        co_return;
    }
    bool deleted = false;
    {
        // The back hold lasts only for the delete, so it is released before close() runs.
        const BackHold working(*this);
        auto deletion = attempt(_service->deleteOrder(_mesapvn),
                                QStringLiteral("Error al entregar el pedido: "));
        deleted = co_await deletion;
    }
    if (!self)
        co_return;
    if (!deleted) {
        _setDelivering(false);
        co_return;
    }
    // The order is gone from the database: the screen leaves however the notice fares.
    _shell.notices()->show(Notice::success(QStringLiteral("Pedido entregado y orden eliminada.")));
    close();
}
