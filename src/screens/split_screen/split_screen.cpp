/*
 * Runs the split-account screen for one table: it loads all the table's accounts, marks the main
 * one, and lets the user add accounts, move lines between them, delete separate accounts and
 * finish. Each change goes through the service and is followed by a full reload, with BackHold
 * marking the screen busy so that other actions return early. Loads are numbered so that only the
 * newest answer replaces _accounts. Dialog answers are awaited with ask, and a missing answer
 * cancels the action.
 */
#include "screens/split_screen/split_screen.h"

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/split_screen/split_dialogs.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
QuantityRequest unitsToMove(const DataFaveItem &line) {
    return {.title = QStringLiteral("Mover \"%1\"").arg(line.desart.value_or(QString())),
            .label = QStringLiteral("Cantidad a mover (Máx: %1)").arg(line.canven),
            .initial = QStringLiteral("1"),
            .confirmText = QStringLiteral("Aceptar"),
            .belowOne = QStringLiteral("Debe ser mayor a 0"),
            .maximum = line.canven};
}

ChoiceOption destinationOption(const Account &account) {
    return {.value = account.mesapvn,
            .text = account.nombre,
            .icon = QStringLiteral("person_pin"),
            .color = palette::orange800};
}

ChoiceRequest destinationChoice(QList<ChoiceOption> options) {
    return {.title = QStringLiteral("¿A qué cuenta mover?"), .options = std::move(options)};
}

ConfirmRequest deletionQuestion(const Account &account) {
    return {.title = QStringLiteral("¿Eliminar \"%1\"?").arg(account.nombre),
            .message =
                QStringLiteral("Todos los ítems de esta cuenta volverán a la Cuenta Principal."),
            .cancelText = QStringLiteral("Cancelar"),
            .confirmText = QStringLiteral("Eliminar"),
            .confirmColor = palette::failure};
}

// Every unit of every line of `account`.
QList<MySqlService::ItemMove> allOf(const Account &account) {
    QList<MySqlService::ItemMove> moves;
    for (const DataFaveItem &line : account.items)
        moves.append({line.idfave, line.codart, line.canven});
    return moves;
}
} // namespace

SplitScreen::SplitScreen(AppShell &shell, Order order, User user)
    : Screen(shell)
    , _mesapvn(std::move(order.mesapvn))
    , _user(std::move(user))
    , _service(MySqlService::create()) {
    _loadAccounts();
}

LoadState::Value SplitScreen::loadState() const {
    // Before the first success, an empty failure text means the load is still pending.
    if (!_loaded)
        return _failureText.isEmpty() ? LoadState::Loading : LoadState::Failed;
    return _accounts.isEmpty() ? LoadState::Empty : LoadState::Ready;
}

AccountCard SplitScreen::mainAccount() const {
    if (_mainIndex < 0)
        return {};
    return accountCard(_accounts[_mainIndex], _mainIndex, true);
}

QVariantList SplitScreen::separateAccountsForView() const {
    QList<AccountCard> cards;
    for (int i = 0; i < _accounts.size(); ++i)
        if (i != _mainIndex)
            cards.append(accountCard(_accounts[i], i, false));
    return viewList(cards);
}

QVariantList SplitScreen::accountsForView() const {
    QList<AccountCard> cards;
    for (int i = 0; i < _accounts.size(); ++i)
        cards.append(accountCard(_accounts[i], i, i == _mainIndex));
    return viewList(cards);
}

QCoro::Task<> SplitScreen::_loadAccounts() {
    QPointer self(this);
    // Numbering each load drops the answers of loads that a newer one overtook.
    const int load = ++_loads;
    try {
        auto read = _service->getAllAccountsForMesa(_mesapvn);
        QList<Account> accounts = co_await read;
        if (!self || load != _loads)
            co_return;
        _accounts = std::move(accounts);
        _mainIndex = mainAccountIndex(_accounts);
        _loaded = true;
        _failureText.clear();
    } catch (const std::exception &error) {
        if (!self || load != _loads)
            co_return;
        // Accounts on screen stay: they are what the database held when last read.
        if (_loaded)
            showFailure(QStringLiteral("Error al cargar cuentas: "), error);
        else
            _failureText = QStringLiteral("Error al cargar cuentas: ") + errorText(error);
    }
    // Emitted on success and on failure alike, so the view picks up either the new accounts or the
    // failure text.
    emit accountsChanged();
}

// Runs a service operation while holding the screen busy, then reloads; it answers true only when
// the operation succeeded and the screen still exists after the reload.
QCoro::Task<bool> SplitScreen::_change(QFuture<void> operation, QString failurePrefix) {
    QPointer self(this);
    const BackHold busy(*this);
    auto done = attempt(std::move(operation), std::move(failurePrefix));
    if (!co_await done)
        co_return false;
    auto reload = _loadAccounts();
    co_await reload;
    co_return !self.isNull();
}

QCoro::Task<> SplitScreen::_addAccount() {
    if (busy())
        co_return;
    auto asked = ask(AccountNameRequest{});
    const std::optional<QString> nombre = co_await asked;
    if (!nombre)
        co_return;
    auto create =
        _change(QFuture<void>(_service->createNewSplitAccount(*nombre, _user.codper, _mesapvn)),
                QStringLiteral("Error al crear cuenta: "));
    co_await create;
}

QCoro::Task<QString> SplitScreen::_destinationFor(int source) {
    // From a separate account the line goes back to the main one; only from the main account is a
    // destination chosen.
    if (source != _mainIndex)
        co_return _accounts[_mainIndex].mesapvn;
    QList<ChoiceOption> others;
    for (int i = 0; i < _accounts.size(); ++i)
        if (i != _mainIndex)
            others.append(destinationOption(_accounts[i]));
    if (others.isEmpty()) {
        _shell.notices()->show(
            Notice::information(QStringLiteral("Crea una nueva cuenta para poder mover ítems.")));
        // An empty mesapvn means no destination, which _moveLine treats as a cancel.
        co_return QString();
    }
    // With a single other account, that account is taken without asking.
    if (others.size() == 1)
        co_return others.first().value;
    auto asked = ask(destinationChoice(others));
    const std::optional<QString> chosen = co_await asked;
    co_return chosen.value_or(QString());
}

QCoro::Task<> SplitScreen::_moveLine(int accountIndex, int lineIndex) {
    if (busy() || accountIndex < 0 || accountIndex >= _accounts.size() || lineIndex < 0 ||
        lineIndex >= _accounts[accountIndex].items.size())
        co_return;
    QPointer self(this);
    const QString origen = _accounts[accountIndex].mesapvn;
    // Copied so that the awaits below do not depend on _accounts staying unchanged.
    const DataFaveItem line = _accounts[accountIndex].items[lineIndex];
    auto destination = _destinationFor(accountIndex);
    const QString destino = co_await destination;
    if (!self || destino.isEmpty())
        co_return;

    int units = line.canven;
    // A single unit moves without asking; with two or more, the dialog caps the answer at canven,
    // e.g. 3 units allow 1 to 3.
    if (line.canven >= 2) {
        auto asked = ask(unitsToMove(line));
        const std::optional<int> chosen = co_await asked;
        if (!chosen)
            co_return;
        units = *chosen;
    }
    const QList<MySqlService::ItemMove> moves{{line.idfave, line.codart, units}};
    // Moves only the chosen units of that one line from origen to destino.
    auto move = _change(_service->moveItemsToSplitAccount(_user.codper, destino, moves, origen),
                        QStringLiteral("Error al mover ítem: "));
    co_await move;
}

QCoro::Task<> SplitScreen::_deleteAccount(int accountIndex) {
    // Out-of-range indices and the main account end here without asking anything.
    if (busy() || accountIndex < 0 || accountIndex >= _accounts.size() ||
        accountIndex == _mainIndex)
        co_return;
    QPointer self(this);
    const Account account = _accounts[accountIndex];
    auto asked = ask(deletionQuestion(account));
    const std::optional<bool> confirmed = co_await asked;
    if (!confirmed)
        co_return;

    const BackHold busy(*this);
    const QString failure = QStringLiteral("Error al eliminar: ");
    // Lines are moved back to the main account before deleting; if that move fails, nothing is
    // deleted.
    if (!account.items.isEmpty()) {
        auto back = attempt(_service->moveItemsToSplitAccount(_user.codper, _mesapvn,
                                                              allOf(account), account.mesapvn),
                            failure);
        if (!co_await back)
            co_return;
    }
    // Reloaded whatever the deletion's outcome: the lines are back in the main account.
    auto remove = attempt(_service->deleteSplitAccount(account.mesapvn), failure);
    co_await remove;
    if (!self)
        co_return;
    auto reload = _loadAccounts();
    co_await reload;
}

QCoro::Task<> SplitScreen::_finish() {
    if (busy())
        co_return;
    QPointer self(this);
    {
        const BackHold busy(*this);
        auto mark = attempt(_service->updateStatusIcForMesaAndSplits(_mesapvn),
                            QStringLiteral("Error al finalizar: "));
        // A failed update leaves the screen open; the BackHold scope ends before the notice and
        // the close.
        if (!co_await mark)
            co_return;
    }
    _shell.notices()->show(Notice::success(QStringLiteral("Cuentas actualizadas")));
    // Closes with true as the screen's result.
    close(true);
}
