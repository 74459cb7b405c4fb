/*
 * Holds one table's order for the order screens, reads it through the shared service and derives
 * the view's state, lines and total from it. Every read started by load takes a new number and
 * only the newest read's answer is applied; apply also raises the number, so an order read by a
 * caller replaces any read still running. A count of reads in flight keeps the refreshing flag on
 * until all of them have ended.
 */
#include "screens/order_screen/table_order.h"

#include "app/app_shell.h"
#include "app/view_list.h"
#include "core/app_error.h"
#include "core/money.h"
#include "screens/order_screen/order_lines.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

TableOrder::TableOrder(AppShell &shell, std::shared_ptr<MySqlService> service, QString mesapvn,
                       QObject *parent)
    : QObject(parent)
    , _shell(shell)
    , _service(std::move(service))
    , _mesapvn(std::move(mesapvn))
    , _loaded(_mesapvn.isEmpty()) {}

LoadState::Value TableOrder::loadState() const {
    // Before a first success, a stored failure text is what tells Failed from Loading.
    if (!_loaded)
        return _failureText.isEmpty() ? LoadState::Loading : LoadState::Failed;
    return !_order || _order->items.isEmpty() ? LoadState::Empty : LoadState::Ready;
}

QVariantList TableOrder::linesForView() const {
    QList<OrderLine> lines;
    if (_order)
        for (const DataFaveItem &item : _order->items)
            lines.append(orderLine(item));
    return viewList(lines);
}

QString TableOrder::totalText() const {
    return formatBs(_order ? orderTotal(*_order) : 0.0);
}

QCoro::Task<> TableOrder::load() {
    if (_mesapvn.isEmpty())
        co_return;
    QPointer self(this);
    // With loads 1 and 2 running, load 1 answering last sees 1 != 2 and is dropped.
    const int load = ++_loads;
    // A counter rather than a flag, so a load ending early does not clear refreshing while another
    // still runs.
    ++_refreshing;
    emit refreshingChanged();
    std::optional<Order> order;
    QString failure;
    try {
        auto read = _service->getOrder(_mesapvn);
        order = co_await read;
    } catch (const std::exception &error) {
        failure = QStringLiteral("Error al cargar la orden: ") + errorText(error);
    }
    if (!self)
        co_return;
    --_refreshing;
    emit refreshingChanged();
    // Stale answers are dropped whether they succeeded or failed, after the counter has been
    // lowered.
    if (load != _loads)
        co_return; // a newer read answers
    if (failure.isEmpty()) {
        apply(std::move(order));
    } else if (_loaded) {
        _shell.notices()->show(Notice::failure(failure));
    } else {
        _failureText = failure;
        emit changed();
    }
}

void TableOrder::apply(std::optional<Order> order) {
    // With load 3 running, apply raises the number to 4, so load 3's answer fails the check and is
    // dropped.
    ++_loads; // what was read before this is older
    _order = std::move(order);
    _loaded = true;
    _failureText.clear();
    emit changed();
}
