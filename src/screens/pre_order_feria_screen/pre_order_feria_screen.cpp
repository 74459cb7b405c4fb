#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"

#include "app/app_shell.h"
#include "app/view_list.h"
#include "core/app_error.h"
#include "core/money.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

using namespace std::chrono_literals;

PreOrderFeriaScreen::PreOrderFeriaScreen(AppShell &shell, PreOrderFeriaArguments arguments)
    : Screen(shell)
    , _arguments(std::move(arguments))
    , _service(MySqlService::create())
    , _totals(feriaReviewTotals(_arguments.cart)) {}

QString PreOrderFeriaScreen::totalBs() const {
    return _totals.bs > 0 ? formatBsFeria(_totals.bs) : QString();
}

QString PreOrderFeriaScreen::totalUsd() const {
    return _totals.usd > 0 ? formatUsd(_totals.usd, QStringLiteral("$ ")) : QString();
}

QVariantList PreOrderFeriaScreen::lines() const {
    return viewList(feriaReviewLines(_arguments.cart));
}

void PreOrderFeriaScreen::setObservacion(const QString &observacion) {
    if (observacion == _observacion)
        return;
    _observacion = observacion;
    emit observacionChanged();
}

QString PreOrderFeriaScreen::customerTitle() const {
    return hasCustomer() ? _cliente.nombre : QStringLiteral("Asignar Cliente");
}

QString PreOrderFeriaScreen::customerSubtitle() const {
    if (!hasCustomer())
        return QStringLiteral("Opcional: busca o añade un cliente");
    // Without a phone the customer is neither stored nor told when the order is ready.
    if (_cliente.telefono.isEmpty())
        return QStringLiteral("Sin teléfono: no se le podrá avisar");
    return QStringLiteral("Tel: +") + _cliente.telefono;
}

void PreOrderFeriaScreen::editClient() {
    _editClient();
}

QCoro::Task<> PreOrderFeriaScreen::_editClient() {
    if (_sending)
        co_return; // the customer is being written with the order
    QPointer self(this);
    auto edited = ClientEditor::edit(_shell, _service, _cliente, this);
    const std::optional<ClienteForm> cliente = co_await edited;
    if (!self || !cliente || _sending)
        co_return;
    _cliente = *cliente;
    emit clienteChanged();
}

void PreOrderFeriaScreen::confirmOrder() {
    _confirmOrder();
}

void PreOrderFeriaScreen::_setSending(bool sending) {
    _sending = sending;
    emit sendingChanged();
}

QCoro::Task<> PreOrderFeriaScreen::_confirmOrder() {
    if (_sending)
        co_return; // one press, one order
    QPointer self(this);
    // Until the outcome is known nobody leaves: the kiosk under this screen releases the table
    // of a sale that was not sent.
    const BackHold hold(*this);
    _setSending(true);

    // Kept apart from the screen: once the server has committed, the draft goes even when this
    // screen does not live to see the answer.
    const std::shared_ptr<MySqlService> service = _service;
    const DraftServiceFeria drafts = _draftService;
    const QString mesapvn = _arguments.mesapvn;
    const ClienteForm cliente = _cliente;
    const FeriaSubmission submission =
        feriaSubmission(_arguments.cart, _arguments.user.codper, mesapvn, _observacion);
    std::optional<PreOrderResult> sent;
    try {
        // A customer without a phone cannot be told anything: not stored, and not an error.
        if (!cliente.nombre.isEmpty() && !cliente.telefono.isEmpty()) {
            auto store = service->upsertClienteForFeria(cliente.cedula, mesapvn, cliente.nombre,
                                                        cliente.telefono);
            co_await store;
            if (!self)
                co_return; // nothing sent: the table and its customer are released below us
        }
        auto write = service->createPreOrder(submission.header, submission.items);
        sent = co_await write;
    } catch (const std::exception &error) {
        if (self) {
            _setSending(false);
            Notice failure = Notice::failure(QStringLiteral("Error al confirmar la comanda: ") +
                                             errorMessage(error));
            failure.duration = 3s;
            _shell.notices()->show(failure);
        }
        co_return;
    }

    // Committed: from here on the sale is done.
    auto clear = drafts.clearDraft(mesapvn);
    std::optional<QString> clearFailure;
    try {
        co_await clear;
    } catch (const std::exception &error) {
        clearFailure = errorMessage(error);
    }
    if (!self)
        co_return;
    Notice success =
        Notice::success(QStringLiteral("Comanda %1 enviada con éxito.").arg(sent->seguimiento));
    success.duration = 2s;
    _shell.notices()->show(success);
    if (clearFailure)
        _shell.notices()->show(Notice::warning(
            QStringLiteral("⚠️ La comanda %1 se envió, pero no se pudo borrar el borrador: %2")
                .arg(sent->seguimiento, *clearFailure)));
    close(QStringLiteral("success"));
}
