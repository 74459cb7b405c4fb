#include "screens/waiting_list_screen/waiting_list_screen.h"

#include "app/app_shell.h"
#include "app/view_list.h"
#include "core/app_error.h"
#include "screens/waiting_list_screen/waiting_list_dialogs.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

using namespace std::chrono_literals;

namespace {
constexpr auto refreshPeriod = 15s;

// The service is a parameter, so the coroutine's frame holds it.
QCoro::Task<QList<MySqlService::WaitingGuest>> readFrom(std::shared_ptr<MySqlService> service) {
    auto reading = service->readWaitingList();
    co_return co_await reading;
}
} // namespace

WaitingListScreen::WaitingListScreen(AppShell &shell)
    : Screen(shell)
    , _service(MySqlService::create())
    , _readWaitingList([service = _service] { return readFrom(service); }) {
    connect(&_refreshTimer, &QTimer::timeout, this, &WaitingListScreen::_onRefreshTick);
    _fetchWaitingList();
    _refreshTimer.start(refreshPeriod);
}

LoadState::Value WaitingListScreen::loadState() const {
    if (_isLoading)
        return LoadState::Loading;
    if (!_waitingList.isEmpty())
        return LoadState::Ready; // a failed refresh keeps the list it had
    return _error.isEmpty() ? LoadState::Empty : LoadState::Failed;
}

QVariantList WaitingListScreen::guestsForView() const {
    return viewList(guests());
}

void WaitingListScreen::retry() {
    _isLoading = true;
    _error.clear();
    emit listChanged();
    _fetchWaitingList();
}

QCoro::Task<> WaitingListScreen::_seat(int idEspera) {
    auto seating = _changeGuest(
        idEspera, [this, idEspera] { return _service->seatCustomer(idEspera); },
        QStringLiteral("Error al sentar al cliente: "));
    co_await seating;
}

QCoro::Task<> WaitingListScreen::_cancel(int idEspera) {
    auto cancelling = _changeGuest(
        idEspera, [this, idEspera] { return _service->cancelWaitingCustomer(idEspera); },
        QStringLiteral("Error al cancelar al cliente: "));
    co_await cancelling;
}

void WaitingListScreen::_onRefreshTick() {
    if (_reading == 0)
        _fetchWaitingList();
}

QCoro::Task<> WaitingListScreen::_fetchWaitingList() {
    QPointer self(this);
    const int load = ++_loads;
    ++_reading;
    QList<MySqlService::WaitingGuest> guests;
    QString failure;
    try {
        auto reading = _readWaitingList();
        guests = co_await reading;
    } catch (const std::exception &error) {
        failure = errorMessage(error);
    }
    if (!self)
        co_return;
    --_reading;
    if (load != _loads)
        co_return; // a newer read answers for the list now
    _isLoading = false;
    _error = failure;
    if (failure.isEmpty())
        _waitingList = std::move(guests);
    else // the list keeps what it showed: an outage is not an empty list
        _shell.notices()->show(
            Notice::failure(QStringLiteral("Error al cargar la lista: ") + failure));
    emit listChanged();
}

QCoro::Task<> WaitingListScreen::_changeGuest(int idEspera, std::function<QFuture<void>()> change,
                                              QString failurePrefix) {
    // One tap, one write: the guest's buttons stay disabled until the change is written.
    if (_changing.contains(idEspera))
        co_return;
    QPointer self(this);
    _changing.insert(idEspera);
    emit listChanged();
    auto writing = attempt(change(), failurePrefix);
    const bool changed = co_await writing;
    if (!self)
        co_return;
    _changing.remove(idEspera);
    emit listChanged();
    if (changed) {
        auto refreshing = _fetchWaitingList();
        co_await refreshing;
    }
}

void WaitingListScreen::_setAdding(bool adding) {
    _isAdding = adding;
    emit addingChanged();
}

QCoro::Task<> WaitingListScreen::_showAddCustomerDialog() {
    QPointer self(this);
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(AddGuestRequest{.screen = this});
    while (dialog) {
        // While an insert runs this flow does not listen: a second tap adds nothing.
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<AddGuestAnswer> typed = answerAs<AddGuestAnswer>(answer);
        if (!self || !dialog || !typed)
            break;
        if (!typed->fieldsFilled())
            continue; // the form shows which field is missing
        const PartySize party = partySize(typed->cantidad);
        if (!party.value) {
            _shell.notices()->show(Notice::failure(QStringLiteral("Error: ") + party.problem));
            continue; // the dialog stays open with what was typed
        }
        _setAdding(true);
        auto adding = attempt(
            _service->addToWaitingList(*party.value, typed->nombre, typed->telefono.trimmed()),
            QStringLiteral("Error: "));
        const bool added = co_await adding;
        if (!self)
            co_return;
        _setAdding(false);
        if (!added)
            continue; // the dialog stays open with what was typed
        if (dialog)
            dialog->close();
        auto refreshing = _fetchWaitingList();
        co_await refreshing;
        co_return;
    }
    if (dialog)
        dialog->close();
}
