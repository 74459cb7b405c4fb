/*
 * Runs the fair pick-up and table-upkeep flows by opening dialogs through the shell and calling
 * MySqlService. List loads sit behind a tracked progress dialog; each list dialog gets its own
 * FeriaTableModel, and each FeriaTableAction answer goes to a coroutine handler. A handler marks
 * the row's code as sending or busy in the model for as long as it runs, then clears the mark.
 * After each co_await it checks QPointers to itself and to the model, because the tools or the
 * dialog that owns the model may be gone by then.
 */
#include "screens/feria_tools/feria_tools.h"

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/table_choice.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/feria_tools/order_ready.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QSet>

namespace {
const QString loadingMesas = QStringLiteral("Cargando mesas...");

// The occupied fair tables as rows: the code and the guest's name, each table once.
QList<ClienteFeria> occupiedFeriaTables(const QList<MesaPv> &mesas) {
    // Only tables that are both fair and occupied become rows. The listed set keeps the first
    // entry for each code, an empty guest name becomes "Sin nombre", and the phone is left empty.
    QList<ClienteFeria> rows;
    QSet<QString> listed;
    for (const MesaPv &mesa : mesas)
        if (mesa.isFeria && mesa.isOcupada && !listed.contains(mesa.mesapvn)) {
            listed.insert(mesa.mesapvn);
            rows.append({.mesapvn = mesa.mesapvn,
                         .nombre = mesa.nombreCliente.isEmpty() ? QStringLiteral("Sin nombre")
                                                                : mesa.nombreCliente});
        }
    return rows;
}

QList<TableOption> visibleTables(QList<MesaPv> mesas) {
    // Only mesas whose statusm is 1 are kept. The list was taken by value, so removeIf prunes this
    // function's own copy.
    mesas.removeIf([](const MesaPv &mesa) { return mesa.statusm != 1; });
    return tableOptions(mesas);
}
} // namespace

// The kiosk variant leaves heldTables and tablesChanged empty, so its QR release fetches tables
// behind a progress dialog and nothing extra runs afterwards.
FeriaToolsVariant FeriaToolsVariant::kiosko() {
    return {.emptyPhone = QStringLiteral("Sin número de cliente asignado."),
            .sendFailurePrefix = QStringLiteral("Error: "),
            .qrPrompt = QStringLiteral("Selecciona la mesa:")};
}

FeriaToolsVariant FeriaToolsVariant::mesas(std::function<QList<MesaPv>()> heldTables,
                                           std::function<void()> tablesChanged) {
    return {.emptyPhone = QStringLiteral("Esta mesa no tiene un número de cliente asignado."),
            .sendFailurePrefix = QStringLiteral("Error al notificar: "),
            .qrPrompt = QStringLiteral("Selecciona la mesa"),
            .heldTables = std::move(heldTables),
            .tablesChanged = std::move(tablesChanged)};
}

FeriaTools::FeriaTools(AppShell &shell, std::shared_ptr<MySqlService> service,
                       FeriaToolsVariant variant)
    : _shell(shell)
    , _service(std::move(service))
    , _variant(std::move(variant)) {}

FeriaTools::~FeriaTools() {
    // Whatever waits on them resumes and, finding the tools gone, stops.
    for (const QPointer<DialogRequest> &dialog : std::as_const(_dialogs))
        if (dialog)
            dialog->close();
}

// Notification center

QCoro::Task<> FeriaTools::showFeriaNotificationCenter() {
    auto loaded =
        _loading(_service->getFeriaClientsToNotify(), QStringLiteral("Error al cargar clientes: "));
    // An empty result means the load failed, with the notice already shown, or the tools are gone;
    // either way no dialog opens.
    const std::optional<QList<ClienteFeria>> clientes = co_await loaded;
    if (!clientes)
        co_return;
    // The model starts without a parent; _openList gives it to the dialog, so it lives exactly as
    // long as the dialog.
    auto *rows = new FeriaTableModel(*clientes);
    _openList(NotificationCenterRequest{.rows = rows}, [this, rows](const FeriaTableAction &asked) {
        // Each new action clears the text left by the previous failure, so an old error does not
        // stay above the rows.
        rows->setProblem({});
        switch (asked.action) {
        case FeriaTableModel::Notificar:
            _handleNotify(rows, asked.cliente());
            break;
        case FeriaTableModel::Entregar:
            _handleDeliver(rows, asked.cliente());
            break;
        // Recargar, and any action value not named above, reloads the list.
        default:
            _reload(rows);
        }
    });
}

QCoro::Task<> FeriaTools::_handleNotify(QPointer<FeriaTableModel> rows, ClienteFeria cliente) {
    // A second tap while the first message is on its way sends nothing more.
    if (!rows || rows->isSending(cliente.mesapvn))
        co_return;
    // The handler checks self before each notice because the tools may be destroyed while the
    // message is in flight. The model is checked on its own, since it belongs to the dialog rather
    // than to the tools.
    QPointer self(this);
    rows->setSending(cliente.mesapvn, true);
    try {
        // A table with no usable phone makes this throw with emptyPhone, so it reaches the same
        // catch as a relay failure and is shown after sendFailurePrefix.
        auto sent = notifyOrderReady(_service, cliente.mesapvn, cliente.nombre, cliente.telefono,
                                     _variant.emptyPhone);
        co_await sent;
        if (self)
            _shell.notices()->show(Notice::information(
                QStringLiteral("Notificación enviada a %1.").arg(cliente.nombre)));
    } catch (const std::exception &error) {
        if (self)
            _shell.notices()->show(
                Notice::failure(_variant.sendFailurePrefix + errorMessage(error)));
    }
    // This runs on both the success and the failure path, so the row's button becomes usable again
    // once the send ends.
    if (rows)
        rows->setSending(cliente.mesapvn, false);
}

QCoro::Task<> FeriaTools::_handleDeliver(QPointer<FeriaTableModel> rows, ClienteFeria cliente) {
    // One tap, one write: the row's button waits from the question to the answer.
    if (!rows || rows->isBusy(cliente.mesapvn))
        co_return;
    QPointer self(this);
    // The busy mark is set before the question is asked, so a second tap while the confirmation is
    // open returns at the check above.
    rows->setBusy(cliente.mesapvn, true);
    auto asked = _confirmed(QStringLiteral("Marcar Entregado"),
                            QStringLiteral("¿Confirmas que el pedido de %1 (%2) ya fue retirado?")
                                .arg(cliente.nombre, cliente.mesapvn),
                            QStringLiteral("Confirmar"), palette::success);
    // A cancel, or tools that are gone, yields false, and only the busy mark is cleared.
    if (co_await asked) {
        try {
            auto delivered = _service->deliverFeriaOrder(cliente);
            co_await delivered;
            if (self) {
                _shell.notices()->show(
                    Notice::success(QStringLiteral("Pedido de %1 entregado.").arg(cliente.nombre)));
                // The row is dropped only after the write succeeds; a failed write leaves it in
                // place for the reload below.
                if (rows)
                    rows->removeMesa(cliente.mesapvn);
                if (_variant.tablesChanged)
                    _variant.tablesChanged();
            }
        } catch (const std::exception &error) {
            if (self) {
                _failure(QStringLiteral("Error al marcar entregado: "), error);
                // The list was out of date: show the customers as they are now.
                if (rows) {
                    // The problem text is set before the reload and nothing in _reload clears it,
                    // so the error stays above the refreshed list until the next action.
                    rows->setProblem(errorMessage(error));
                    _reload(rows);
                }
            }
        }
    }
    if (rows)
        rows->setBusy(cliente.mesapvn, false);
}

QCoro::Task<> FeriaTools::_reload(QPointer<FeriaTableModel> rows) {
    // A reload requested while one is already running is dropped; the reloading flag lets the
    // dialog show that one is underway.
    if (!rows || rows->reloading())
        co_return;
    QPointer self(this);
    rows->setReloading(true);
    try {
        auto loaded = _service->getFeriaClientsToNotify();
        QList<ClienteFeria> clientes = co_await loaded;
        // The rows are replaced only when the load succeeds; after a failure the old list stays,
        // with a notice.
        if (rows)
            rows->setRows(std::move(clientes));
    } catch (const std::exception &error) {
        if (self)
            _failure(QStringLiteral("Error al recargar: "), error);
    }
    if (rows)
        rows->setReloading(false);
}

// Occupied fair tables

QCoro::Task<> FeriaTools::showOccupiedTablesDialog() {
    auto loaded = _fetchMesas();
    const std::optional<QList<MesaPv>> mesas = co_await loaded;
    if (!mesas)
        co_return;
    auto *rows = new FeriaTableModel(occupiedFeriaTables(*mesas));
    _openList(OccupiedTablesRequest{.rows = rows}, [this, rows](const FeriaTableAction &asked) {
        // This dialog acts only on Liberar and uses only the code from the answer; every other
        // answer is ignored.
        if (asked.action == FeriaTableModel::Liberar)
            _releaseTable(rows, asked.mesapvn);
    });
}

QCoro::Task<> FeriaTools::_releaseTable(QPointer<FeriaTableModel> rows, QString mesapvn) {
    if (!rows || rows->isBusy(mesapvn))
        co_return;
    QPointer self(this);
    rows->setBusy(mesapvn, true);
    auto asked = _confirmed(
        QStringLiteral("Liberar Mesa"),
        QStringLiteral("¿Seguro que quieres liberar la mesa %1? Esto borrará la orden activa.")
            .arg(mesapvn),
        QStringLiteral("Liberar"), palette::failure);
    if (co_await asked) {
        try {
            // The order is deleted first. If that throws, the QR release is skipped, the catch
            // shows the failure, and the row stays in the list.
            auto deleted = _service->deleteOrder(mesapvn);
            co_await deleted;
            if (self) {
                auto released = _service->liberarQrMesa(mesapvn);
                co_await released;
            }
            if (self) {
                _shell.notices()->show(
                    Notice::success(QStringLiteral("Mesa %1 liberada.").arg(mesapvn)));
                if (rows)
                    rows->removeMesa(mesapvn);
            }
        } catch (const std::exception &error) {
            if (self)
                _failure(QStringLiteral("Error al liberar: "), error);
        }
    }
    if (rows)
        rows->setBusy(mesapvn, false);
}

// Table QR release

QCoro::Task<> FeriaTools::startLiberarQrFlow() {
    QPointer self(this);
    QList<MesaPv> mesas;
    // When the screen already holds its tables, they are used directly with no fetch and no
    // progress dialog.
    if (_variant.heldTables) {
        mesas = _variant.heldTables();
    } else {
        auto loaded = _fetchMesas();
        std::optional<QList<MesaPv>> fetched = co_await loaded;
        if (!fetched)
            co_return;
        mesas = std::move(*fetched);
    }
    const QList<TableOption> tables = visibleTables(std::move(mesas));
    // When no table has statusm 1 there is nothing to choose, so a warning is shown instead of an
    // empty picker.
    if (tables.isEmpty()) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("No hay mesas visibles para seleccionar.")));
        co_return;
    }
    auto picked =
        _shell.dialogs()->ask(SelectTableRequest{.title = QStringLiteral("Liberar QR de Mesa"),
                                                 .message = _variant.qrPrompt,
                                                 .tables = tables,
                                                 .icon = QStringLiteral("table_restaurant")});
    const std::optional<QString> code = co_await picked;
    // An empty code means the picker closed without a choice.
    if (!self || !code)
        co_return;
    try {
        auto released = _service->liberarQrMesa(*code);
        co_await released;
        if (!self)
            co_return;
        _shell.notices()->show(
            Notice::success(QStringLiteral("QR liberado para la mesa %1.").arg(*code)));
        if (_variant.tablesChanged)
            _variant.tablesChanged();
    } catch (const std::exception &error) {
        if (self)
            _failure(QStringLiteral("Error al liberar QR: "), error);
    }
}

// Shared steps

QCoro::Task<std::optional<QList<MesaPv>>> FeriaTools::_fetchMesas() {
    return _loading(_service->getMesasPv(), QStringLiteral("Error al cargar mesas: "));
}

template<typename T>
QCoro::Task<std::optional<T>> FeriaTools::_loading(QFuture<T> operation, QString failurePrefix) {
    // The progress dialog is opened before the await and is tracked, so the destructor closes it
    // if the tools go mid-load. Otherwise it is closed below on both success and failure.
    QPointer self(this);
    QPointer<DialogRequest> progress =
        _shell.dialogs()->open(ProgressRequest{.message = QStringLiteral("Cargando...")});
    _track(progress);
    std::optional<T> result;
    try {
        result = co_await operation;
    } catch (const std::exception &error) {
        if (self)
            _failure(failurePrefix, error);
    }
    if (progress)
        progress->close();
    // Once the tools are gone, even a successful result is discarded, so callers never open
    // dialogs for a screen that no longer exists.
    if (!self)
        co_return std::nullopt;
    co_return result;
}

template<typename Request>
void FeriaTools::_openList(Request request,
                           std::function<void(const FeriaTableAction &)> onAction) {
    FeriaTableModel *rows = request.rows;
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(request);
    // Parenting the model to the dialog means destroying the dialog also deletes the model, which
    // the handlers' QPointer<FeriaTableModel> then see as null.
    rows->setParent(dialog); // the dialog's own list goes with it
    _track(dialog);
    // Every answer is taken as it comes: a message on its way keeps the other rows usable.
    connect(dialog, &DialogRequest::answered, this,
            [dialog, onAction = std::move(onAction)](const QVariant &answer) {
                // Any answer that does not read as a FeriaTableAction closes the dialog instead of
                // reaching onAction.
                const std::optional<FeriaTableAction> asked = answerAs<FeriaTableAction>(answer);
                if (asked)
                    onAction(*asked);
                else if (dialog)
                    dialog->close();
            });
}

QCoro::Task<bool> FeriaTools::_confirmed(QString title, QString message, QString confirmText,
                                         QColor confirmColor) {
    QPointer self(this);
    QPointer<DialogRequest> question =
        _shell.dialogs()->open(ConfirmRequest{.title = std::move(title),
                                              .message = std::move(message),
                                              .cancelText = QStringLiteral("Cancelar"),
                                              .confirmText = std::move(confirmText),
                                              .confirmColor = std::move(confirmColor)});
    _track(question);
    // Only the first answer is awaited; the question closes right after it.
    auto next = question->nextAnswer();
    const QVariant answer = co_await next;
    if (question)
        question->close();
    // An answer that is missing or not a bool counts as a refusal.
    co_return self &&answerAs<bool>(answer).value_or(false);
}

void FeriaTools::_track(DialogRequest *dialog) {
    // Destroyed dialogs are pruned on every call, so the list holds only dialogs that may still be
    // open.
    _dialogs.removeIf([](const QPointer<DialogRequest> &open) { return open.isNull(); });
    _dialogs.append(dialog);
}

void FeriaTools::_failure(const QString &prefix, const std::exception &error) {
    _shell.notices()->show(Notice::failure(prefix + errorText(error)));
}
