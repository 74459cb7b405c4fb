/*
 * Shows one table's order and runs the waiter's changes to it. The order, its load state and its
 * derived text live in a TableOrder; the screen's properties forward to it and re-emit its
 * signals. Each invokable checks the line index, the table kind and whether a change is already
 * running, then starts a coroutine that asks a dialog and, for a write, goes through _change,
 * which holds back navigation during the write, shows a notice and reloads. Editing the
 * observation keeps its dialog open across failed saves.
 */
#include "screens/order_screen/order_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/money.h"
#include "screens/order_screen/order_dialogs.h"
#include "screens/split_screen/split_dialogs.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
QuantityRequest unitsToAdd(const DataFaveItem &line) {
    // Only the title depends on the line; an article with no name leaves empty quotes in the
    // title.
    return {.title = QStringLiteral("Añadir a \"%1\"").arg(line.desart.value_or(QString())),
            .label = QStringLiteral("¿Qué cantidad deseas sumar?"),
            .confirmText = QStringLiteral("Añadir"),
            .belowOne = QStringLiteral("Debe ser un número mayor a 0")};
}

LineTimeRequest lineTimeRequest(const DataFaveItem &line, const std::optional<QString> &fecha) {
    // The age is worked out against the clock at the moment the dialog is asked for and is not
    // updated while it stays open.
    const LineTime time = lineTime(fecha, line.horfachab, QDateTime::currentDateTime());
    const QString desart = line.desart.value_or(QString());
    return {.title = desart.isEmpty() ? QStringLiteral("Detalle del Ítem") : desart,
            .message = time.message,
            .registeredAt = time.registeredAt};
}
} // namespace

// `_service` is declared before `_tableOrder`, so it exists when the TableOrder is built with it;
// `_mesapvn` likewise comes first.
OrderScreen::OrderScreen(AppShell &shell, OrderArguments arguments)
    : Screen(shell)
    , _mesapvn(std::move(arguments.mesapvn))
    , _user(std::move(arguments.user))
    , _isMesaAbierta(arguments.isMesaAbierta)
    , _isFantasma(arguments.isFantasma)
    , _service(MySqlService::create())
    , _tableOrder(shell, _service, _mesapvn, this) {
    // Connected before the first load so the view hears the first change and the first refreshing
    // flag.
    connect(&_tableOrder, &TableOrder::changed, this, &OrderScreen::orderChanged);
    connect(&_tableOrder, &TableOrder::refreshingChanged, this, &OrderScreen::refreshingChanged);
    _tableOrder.load();
}

QString OrderScreen::title() const {
    // Without a table code nothing loads and the title reads "Error".
    return hasTable() ? QStringLiteral("Revisar Orden - Mesa ") + _mesapvn
                      : QStringLiteral("Error");
}

QString OrderScreen::observation() const {
    const std::optional<Order> &order = _tableOrder.order();
    return order ? order->obsven.value_or(QString()) : QString();
}

QString OrderScreen::moveTooltip() const {
    return canMove() ? QStringLiteral("Cambiar de Mesa")
                     : QStringLiteral("No se puede mover una mesa abierta o fantasma");
}

std::optional<DataFaveItem> OrderScreen::_line(int index) const {
    const std::optional<Order> &order = _tableOrder.order();
    // An index outside the order, or no order at all, gives nothing, so a stale tap after a reload
    // is ignored.
    if (!order || index < 0 || index >= order->items.size())
        return std::nullopt;
    // The line is handed out by value, so a coroutine keeps working on it even if a reload
    // replaces the order meanwhile.
    return order->items[index];
}

QCoro::Task<bool> OrderScreen::_change(QFuture<void> operation, QString failurePrefix,
                                       Notice success) {
    // The screen can be destroyed during either await; `self` tells whether it still exists when
    // the reload ends.
    QPointer self(this);
    {
        // The hold lives only in this block, so navigation back is released before the notice and
        // the reload, and the reload itself is not held.
        const BackHold working(*this);
        auto done = attempt(std::move(operation), std::move(failurePrefix));
        // A false result ends the change with no notice and no reload.
        if (!co_await done)
            co_return false;
    }
    _shell.notices()->show(std::move(success));
    auto reload = _tableOrder.load();
    co_await reload;
    // False also when the screen went away during the reload, so callers know not to touch it.
    co_return !self.isNull();
}

// Lines and observation

void OrderScreen::showLineTime(int line) {
    if (const std::optional<DataFaveItem> item = _line(line))
        _showLineTime(*item);
}

QCoro::Task<> OrderScreen::_showLineTime(DataFaveItem line) {
    // The date comes from the order, the hour from the line itself.
    auto shown = ask(lineTimeRequest(line, _tableOrder.order()->fecha));
    co_await shown;
}

void OrderScreen::addUnits(int line) {
    // Units may be added only on an open table and only while no other change is running.
    if (const std::optional<DataFaveItem> item = _line(line); item && canAddUnits() && !working())
        _addUnits(*item);
}

QCoro::Task<> OrderScreen::_addUnits(DataFaveItem line) {
    auto asked = ask(unitsToAdd(line));
    // No value means the dialog gave no quantity, and nothing is written.
    const std::optional<int> cantidad = co_await asked;
    if (!cantidad)
        co_return;
    // The line the waiter tapped, by its row: other lines of the article keep their units.
    auto add = _change(
        _service->addQuantityToOrderItem(line.idfave, _user.codper, _mesapvn, *cantidad),
        QStringLiteral("Error: "), Notice::success(QStringLiteral("¡Cantidad actualizada!")));
    co_await add;
}

void OrderScreen::editObservation() {
    // With no observation loaded there is nothing to edit and no dialog opens.
    if (!observation().isEmpty() && !working())
        _editObservation();
}

QCoro::Task<> OrderScreen::_editObservation() {
    QPointer self(this);
    // Held by QPointer because the dialog can be closed and destroyed while an answer is awaited.
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(ObservationRequest{observation()});
    // Each answer is one save attempt; the loop ends on success, on an answer that is not text, or
    // when the dialog or screen is gone.
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<QString> text = answerAs<QString>(answer);
        if (!self || !dialog || !text)
            break;
        // The hold covers one save and is released at the end of the iteration, so the back action
        // is free again while the dialog waits for the next answer.
        const BackHold working(*this);
        auto save = attempt(_service->updateOrderObservation(_mesapvn, *text),
                            QStringLiteral("Error al guardar: "));
        if (!co_await save) {
            // The screen is gone: the dialog is not touched.
            if (!self)
                co_return;
            continue; // the dialog stays with what was typed
        }
        // Closed before the notice and reload, which is left running without being awaited.
        if (dialog)
            dialog->close();
        _shell.notices()->show(Notice::success(QStringLiteral("¡Observación guardada!")));
        _tableOrder.load();
        co_return;
    }
    if (dialog)
        dialog->close();
}
