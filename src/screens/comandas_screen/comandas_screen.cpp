/*
 * Runs the kitchen display: loads the alert thresholds and the stations, then the day's ticket
 * lists through `_readComandas`, and after every change of state `_publish` derives the cards and
 * counts. Each `_fetchComandas` takes a number from `_loads`, and only the newest load's answer is
 * kept. Status changes go through `_changeTicket`, which marks the ticket busy in `_changing`,
 * writes and refreshes. A timer refreshes quietly unless a visible load is running. After each
 * await a QPointer checks that the screen still exists.
 */
#include "screens/comandas_screen/comandas_screen.h"

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "screens/comandas_screen/comandas_dialogs.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

using namespace std::chrono_literals;

namespace {
constexpr auto refreshPeriod = 15s;
constexpr int statusTerminada = 3;
const QDate firstDay(2020, 1, 1);

// A whole number as typed, or nothing.
std::optional<int> minutesIn(const QString &text) {
    // Surrounding spaces are trimmed: "12 " gives 12. "12.5" and "" give nothing; "-3" gives -3.
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    return ok ? std::optional(minutes) : std::nullopt;
}
// Both queries run at once. The service is a parameter, so the coroutine's frame holds it.
QCoro::Task<ComandasScreen::ComandaLists> readFrom(std::shared_ptr<MySqlService> service, QDate day,
                                                   QString station) {
    auto active = service->getActiveComandas(day, station);
    auto finished = service->getFinishedComandas(day, station);
    ComandasScreen::ComandaLists lists;
    // The answers are awaited in order. If the active query throws, the exception leaves before
    // the finished one is awaited.
    lists.active = co_await active;
    lists.finished = co_await finished;
    co_return lists;
}
} // namespace

ComandasScreen::ComandasScreen(AppShell &shell)
    : Screen(shell)
    , _service(MySqlService::create())
    , _readComandas([service = _service](QDate day, QString station) {
        // The reader holds its own copy of the shared_ptr, so the service lives as long as the
        // reader.
        return readFrom(service, day, std::move(station));
    }) {
    connect(&_refreshTimer, &QTimer::timeout, this, &ComandasScreen::_onRefreshTick);
    // The load is started, not awaited: the constructor returns while it runs.
    _loadInitialData();
    _refreshTimer.start(refreshPeriod);
}

QString ComandasScreen::title() const {
    // "Today" is the clock's date at the time of the call, not when the date was chosen.
    if (!_selectedDate || *_selectedDate == _clock().date())
        return QStringLiteral("Comandas");
    return QStringLiteral("Comandas - ") + _selectedDate->toString(QStringLiteral("dd/MM/yyyy"));
}

void ComandasScreen::selectUbicacion(const QString &ubicacion) {
    // selectedUbicacion maps "no station" to "Todas", so choosing "Todas" at the start changes
    // nothing.
    if (ubicacion == selectedUbicacion())
        return;
    _selectedUbicacion = ubicacion;
    _fetchComandas(true);
}

void ComandasScreen::markItemDone(int itemId, const QString &nrofave) {
    _updateItemStatus(itemId, nrofave, statusTerminada);
}

int ComandasScreen::pageCount(int tickets) {
    return comandaPageCount(tickets);
}

int ComandasScreen::clampedPage(int page, int tickets) {
    return clampedComandaPage(page, tickets);
}

std::optional<QString> ComandasScreen::_station() const {
    // A stored "Todas" means every station, the same as no selection.
    if (!_selectedUbicacion || *_selectedUbicacion == todas())
        return std::nullopt;
    return _selectedUbicacion;
}

QDate ComandasScreen::_shownDay() const {
    return _selectedDate.value_or(_clock().date());
}

LoadState::Value ComandasScreen::_pageState(const QList<Comanda> &comandas) const {
    // Loading wins over a failure, and a failure over an empty list.
    if (_isLoading)
        return LoadState::Loading;
    if (!_error.isEmpty())
        return LoadState::Failed;
    return comandas.isEmpty() ? LoadState::Empty : LoadState::Ready;
}

int ComandasScreen::_calculateDelayedOrders() const {
    return delayedComandas(_activeComandas, _station(), _thresholds, _clock());
}

void ComandasScreen::_publish() {
    // One instant serves every card, so all ages are measured against the same time.
    const QDateTime now = _clock();
    const std::optional<QString> station = _station();
    const auto cards = [&](const QList<Comanda> &comandas, bool activeView) {
        QList<ComandaCardData> result;
        for (const Comanda &comanda : comandasForStation(comandas, station, activeView))
            result.append(comandaCard(comanda, station, _thresholds, now,
                                      _changing.contains(comanda.nrofave)));
        return result;
    };
    _active.setCards(cards(_activeComandas, true));
    _finished.setCards(cards(_finishedComandas, false));
    // The full active list is passed, since delayedComandas applies the station itself.
    _delayed = _calculateDelayedOrders();
    emit boardChanged();
    emit titleChanged();
}

// Loading

void ComandasScreen::_onRefreshTick() {
    // Ticks are skipped only while a visible load runs; background fetches do not set
    // `_isLoading`.
    if (!_isLoading)
        _fetchComandas(false);
}

QCoro::Task<> ComandasScreen::_loadInitialData() {
    QPointer self(this);
    auto configuring = _loadConfiguration();
    // The thresholds are read before the first cards, so the colours use them.
    co_await configuring;
    if (!self)
        co_return;
    _isLoading = true;
    _error.clear();
    _publish();
    try {
        auto reading = _service->getUbicacionesArticulos();
        const QStringList stations = co_await reading;
        if (!self)
            co_return;
        // "Todas" always comes first, ahead of the stations read.
        _ubicaciones = QStringList{todas()} + stations;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // When the stations fail, no tickets are fetched; retry runs the whole load again.
        _isLoading = false;
        _error = errorMessage(error);
        _publish();
        co_return;
    }
    auto fetching = _fetchComandas(false);
    co_await fetching;
}

QCoro::Task<> ComandasScreen::_loadConfiguration() {
    QPointer self(this);
    try {
        auto readingFirst = _preferences.getFirstAlertMinutes();
        auto readingSecond = _preferences.getSecondAlertMinutes();
        const int first = co_await readingFirst;
        const int second = co_await readingSecond;
        if (!self)
            co_return;
        _thresholds = {std::chrono::minutes(first), std::chrono::minutes(second)};
    } catch (const std::exception &error) {
        diagnostics::line(QStringLiteral("Error cargando configuración: ") + errorText(error));
    }
    if (self)
        _publish();
}

QCoro::Task<> ComandasScreen::_fetchComandas(bool showLoading) {
    QPointer self(this);
    // If a tick starts load 5 and the cook then picks a station, starting load 6, load 5's late
    // answer fails the check below and is dropped.
    const int load = ++_loads;
    if (showLoading) {
        _isLoading = true;
        _error.clear();
        _publish();
    }
    ComandaLists lists;
    QString failure;
    try {
        // The day and station are captured when the load starts; an empty string stands for every
        // station.
        auto reading = _readComandas(_shownDay(), _station().value_or(QString()));
        lists = co_await reading;
    } catch (const std::exception &error) {
        failure = errorMessage(error);
    }
    if (!self || load != _loads)
        co_return; // gone, or a newer load answers for the station and day now shown
    if (failure.isEmpty()) {
        _activeComandas = std::move(lists.active);
        _finishedComandas = std::move(lists.finished);
    } else {
        // The lists stay for when the failure is cleared.
        _error = failure;
    }
    // Loading ends on success and on failure alike.
    _isLoading = false;
    _publish();
}

// Header actions

QCoro::Task<> ComandasScreen::_selectDate() {
    // Tomorrow is found by adding 24 hours to the current moment.
    const QDate tomorrow = _clock().addSecs(24 * 3600).date();
    auto asked = ask(DateRequest{.first = firstDay, .last = tomorrow, .initial = _shownDay()});
    const std::optional<QDate> day = co_await asked;
    // A cancelled or invalid answer leaves the shown day as it was.
    if (!day || !day->isValid())
        co_return;
    // Choosing today means today, whichever day that is when the screen is still on tomorrow.
    _selectedDate = *day == _clock().date() ? std::nullopt : day;
    _fetchComandas(true);
}

QCoro::Task<> ComandasScreen::_showSettingsDialog() {
    auto asked = ask(AlertSettingsRequest{.first = int(_thresholds.first.count()),
                                          .second = int(_thresholds.second.count())});
    const std::optional<AlertSettingsAnswer> answer = co_await asked;
    if (!answer)
        co_return;
    // A field that is not a number keeps its threshold: "abc" and "25" over 10/20 store 10 and 25.
    const int first = minutesIn(answer->first).value_or(int(_thresholds.first.count()));
    const int second = minutesIn(answer->second).value_or(int(_thresholds.second.count()));
    const QString failure = QStringLiteral("Error al guardar la configuración: ");
    auto storingFirst = attempt(_preferences.setFirstAlertMinutes(first), failure);
    // When storing the first value fails, the second is not written.
    if (!co_await storingFirst)
        co_return;
    auto storingSecond = attempt(_preferences.setSecondAlertMinutes(second), failure);
    if (!co_await storingSecond)
        co_return;
    QPointer self(this);
    // The thresholds are read back from the preferences rather than taken from the typed values,
    // then the tickets reload.
    auto configuring = _loadConfiguration();
    co_await configuring;
    if (self)
        _fetchComandas(true);
}

// Status changes

QCoro::Task<> ComandasScreen::_updateComandaStatus(QString nrofave, int newStatus) {
    auto changing = _changeTicket(
        nrofave,
        [this, nrofave, newStatus] {
            return _service->updateComandaGeneralStatus(newStatus, nrofave);
        },
        QStringLiteral("Error actualizando: "));
    co_await changing;
}

QCoro::Task<> ComandasScreen::_updateItemStatus(int itemId, QString nrofave, int newStatus) {
    auto changing = _changeTicket(
        nrofave,
        [this, itemId, nrofave, newStatus] {
            return _service->updateItemStatusAndCheckComanda(itemId, newStatus, nrofave);
        },
        QStringLiteral("Error actualizando item: "));
    co_await changing;
}

QCoro::Task<> ComandasScreen::_changeTicket(QString nrofave, std::function<QFuture<void>()> change,
                                            QString failurePrefix) {
    // One tap, one write: the card stays disabled until the refresh shows the change.
    if (_changing.contains(nrofave))
        co_return;
    QPointer self(this);
    // The ticket is marked before publishing, so its card is drawn busy during the write.
    _changing.insert(nrofave);
    _publish();
    auto writing = attempt(change(), failurePrefix);
    const bool changed = co_await writing;
    // If the screen is gone, the coroutine returns without touching `_changing`.
    if (!self)
        co_return;
    if (changed) {
        // The mark is cleared only after the refresh. A failed write skips the refresh and clears
        // it at once.
        auto refreshing = _fetchComandas(false);
        co_await refreshing;
        if (!self)
            co_return;
    }
    _changing.remove(nrofave);
    _publish();
}
