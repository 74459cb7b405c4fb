// The order screen's actions on the whole order: more products from the catalogue, the
// pre-bill, the split bill and the move to another table.

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "core/diagnostics.h"
#include "screens/order_screen/order_screen.h"
#include "screens/products_screen/products_screen.h"
#include "screens/split_screen/split_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
ConfirmRequest preBillQuestion() {
    return {.title = QStringLiteral("Generar Pre-cuenta Total"),
            .message =
                QStringLiteral("¿Deseas generar la pre-cuenta para TODOS los ítems de la orden?"),
            .cancelText = QStringLiteral("Cancelar"),
            .confirmText = QStringLiteral("Generar")};
}

// One option per free table, whose value is the table code; the cancel option is added last with
// no value, so its answer counts as no choice.
ChoiceRequest destinationChoice(const QStringList &codes) {
    ChoiceRequest request{.title = QStringLiteral("Seleccionar Nueva Mesa")};
    for (const QString &code : codes)
        request.options.append({.value = code,
                                .text = code,
                                .icon = QStringLiteral("table_restaurant"),
                                .color = palette::green600});
    request.options.append({.text = QStringLiteral("Cancelar"), .icon = QStringLiteral("close")});
    return request;
}

// `source` fills %1 and `destination` fills %2, so the question reads from the current table to
// the chosen one.
ConfirmRequest moveQuestion(const QString &source, const QString &destination) {
    return {.title = QStringLiteral("Confirmar Cambio"),
            .message = QStringLiteral("¿Estás seguro de que quieres mover la orden de la mesa %1 "
                                      "a la mesa %2?")
                           .arg(source, destination),
            .cancelText = QStringLiteral("No"),
            .confirmText = QStringLiteral("Sí, Cambiar")};
}
} // namespace

// More products

void OrderScreen::addProducts() {
    // Without a table code the catalogue does not open.
    if (hasTable())
        _openCatalogue();
}

QCoro::Task<> OrderScreen::_openCatalogue() {
    QPointer self(this);
    // Awaits until the catalogue screen leaves the navigator; products added there are only seen
    // after the reload below.
    auto opened = _shell.navigator()->push(
        new ProductsScreen(_shell, {.mesapvn = _mesapvn, .user = _user, .newOrder = false}));
    co_await opened;
    // The order screen may have been destroyed while the catalogue was on top.
    if (self)
        _tableOrder.load();
}

// Pre-bill

void OrderScreen::requestPreBill() {
    // Only staff of type "1", and only while no other change runs.
    if (administrator() && !working())
        _requestPreBill();
}

QCoro::Task<> OrderScreen::_requestPreBill() {
    auto asked = ask(preBillQuestion());
    // Declining writes nothing.
    if (!co_await asked)
        co_return;
    // Goes through _change, so a success shows an information notice and the order reloads.
    auto request = _change(_service->updateOrderStatus(_mesapvn),
                           QStringLiteral("Error al generar la pre-cuenta: "),
                           Notice::information(QStringLiteral("Pre-cuenta generada con éxito")));
    co_await request;
}

// Split bill

void OrderScreen::splitBill() {
    // The same rule as the pre-bill: administrators only, one change at a time.
    if (administrator() && !working())
        _openSplit();
}

QCoro::Task<> OrderScreen::_openSplit() {
    QPointer self(this);
    // The order as it is now: a load still running or one from minutes ago may be out of date.
    auto read = attempt(_service->getOrder(_mesapvn), QStringLiteral("Error al cargar la orden: "));
    // The outer optional is empty when the read failed, the inner one when the table has no order.
    std::optional<std::optional<Order>> order = co_await read;
    if (!order)
        co_return;
    // The fresh read is applied even when it is empty, so the screen matches what the split sees
    // and any older load still running is dropped.
    _tableOrder.apply(*order);
    // A missing order and an order without lines both stop here with a failure notice, and no
    // split screen opens.
    if (!*order || (*order)->items.isEmpty()) {
        _shell.notices()->show(
            Notice::failure(QStringLiteral("No hay ítems en la orden para poder dividir.")));
        co_return;
    }
    diagnostics::line(QStringLiteral("--- 1. ANTES DE NAVEGAR ---"));
    diagnostics::line(
        QStringLiteral("El valor de order.mesapvn es: \"%1\"").arg((*order)->mesapvn));
    // The split screen gets the order just read, not the one loaded earlier.
    auto opened = _shell.navigator()->push(new SplitScreen(_shell, **order, _user));
    co_await opened;
    // Whatever the way back: lines may have moved between the accounts meanwhile.
    if (self)
        _tableOrder.load();
}

// Moving the order

void OrderScreen::moveOrder() {
    // Open and separate-account tables cannot be moved, and no other change may be running.
    if (canMove() && !working())
        _changeTable();
}

QCoro::Task<> OrderScreen::_changeTable() {
    QPointer self(this);
    NoticeCenter &notices = *_shell.notices();
    // This notice is hidden once the search ends, whether it failed or succeeded.
    notices.show(Notice::information(QStringLiteral("Buscando mesas libres...")));
    QStringList free;
    try {
        auto read = _service->getMesasPv();
        // Only tables passing moveDestinations are offered.
        free = moveDestinations(co_await read);
    } catch (const std::exception &error) {
        if (self) {
            notices.hideCurrent();
            showFailure(QStringLiteral("Error al buscar mesas: "), error);
        }
        co_return;
    }
    // The screen went away during the search; nothing more is shown.
    if (!self)
        co_return;
    notices.hideCurrent();
    // With no free table no dialog opens.
    if (free.isEmpty()) {
        notices.show(Notice::warning(QStringLiteral("No hay mesas libres para el cambio.")));
        co_return;
    }

    auto pick = ask(destinationChoice(free));
    // No answer and the cancel option both give an empty code, which ends the move.
    const QString destination = (co_await pick).value_or(QString());
    if (destination.isEmpty())
        co_return;
    auto confirm = ask(moveQuestion(_mesapvn, destination));
    if (!co_await confirm)
        co_return;

    notices.show(Notice::information(QStringLiteral("Realizando cambio...")));
    // From here to the end the back action is held, covering the write and the closing of the
    // screen.
    const BackHold working(*this);
    try {
        // The arguments go as the user's code, then the destination, then the table the order
        // leaves.
        auto move = _service->changeOrderTable(_user.codper, destination, _mesapvn);
        co_await move;
    } catch (const std::exception &error) {
        if (self) {
            notices.hideCurrent();
            showFailure(QStringLiteral("Error al cambiar de mesa: "), error);
        }
        co_return;
    }
    if (!self)
        co_return;
    notices.hideCurrent();
    notices.show(
        Notice::success(QStringLiteral("¡Orden movida a la mesa %1 con éxito!").arg(destination)));
    // The order is no longer on this table, so the screen closes after the success notice.
    close();
}
