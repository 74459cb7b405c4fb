/*
 * Runs the table floor. A full load fills one MesasState with tables, draft customer names and
 * locations, and a timer polls table statuses every pollPeriod, merging them through
 * applyStatusPoll. Every change goes through _publish into the state notifier, whose changed
 * signal reruns _onStateChanged to rebuild counts, chips, the alert badge and the grid's cards.
 * The filtered list is cached by the identity of the table list and by filter, sort and location.
 * A poll that finds the visible tables changed starts a new full load, and each coroutine checks a
 * QPointer to the screen after every await.
 */
#include "screens/mesas_screen/mesas_screen.h"

#include "app/app_shell.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/mesas_screen/delivery_info.h"
#include "screens/mesas_screen/mesas_poll.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
constexpr std::chrono::seconds pollPeriod{4};

// Non-empty locations, duplicates removed, sorted by character codes.
QStringList sortedUbicaciones(const QList<MesaPv> &mesas) {
    QStringList ubicaciones;
    for (const MesaPv &mesa : mesas)
        if (!mesa.ubicamesa.isEmpty())
            ubicaciones.append(mesa.ubicamesa);
    ubicaciones.removeDuplicates();
    std::sort(ubicaciones.begin(), ubicaciones.end());
    return ubicaciones;
}

} // namespace

MesasScreen::MesasScreen(AppShell &shell, User user)
    : Screen(shell)
    , _currentUser(std::move(user))
    , _stateNotifier(MesasState())
    , _service(MySqlService::create()) {
    connect(&_stateNotifier, &StateNotifierBase::changed, this, &MesasScreen::_onStateChanged);
    // Derives the view once from the empty state, so every property has a value before any load
    // answers.
    _onStateChanged();
    _fetchInitialMesas();
    // Polls overlap when the server is slow: each merges into the state of its own moment.
    connect(&_pollTimer, &QTimer::timeout, this, [this] { _fetchMesasStatus(); });
    _pollTimer.start(pollPeriod);
}

void MesasScreen::_publish(MesasState::Changes changes) {
    _stateNotifier.setValue(_state().copyWith(std::move(changes)));
}

void MesasScreen::_onStateChanged() {
    const MesasState &state = _state();
    const bool administrator = isAdministrator(_currentUser.tipper);
    // An identity check on the shared list: counts and links are recomputed only when a load or
    // poll published a new table list, not on a filter, sort or location change.
    if (!state.allMesas.isSharedWith(_countedMesas)) {
        _countedMesas = state.allMesas;
        _counts = filterCounts(state.allMesas, administrator);
        _linkedTables = linkedTablesByMain(state.allMesas);
    }
    _chips = filterChips(_counts, state.currentFilter, administrator);
    _alertCount = int(visibleAlerts(state).size());
    _followAlertsInTheCenter();

    // Compared before _getFilteredAndSortedMesas refreshes the cache, so this sees the previous
    // grid's settings; the first build has no valid cache and keeps the key.
    const bool newGrid = _filterCache.valid && (_filterCache.filter != state.currentFilter ||
                                                _filterCache.sort != state.currentSort ||
                                                _filterCache.ubicacion != state.selectedUbicacion);
    const QList<MesaPv> &mesas = _getFilteredAndSortedMesas();
    QList<MesaCardData> cards;
    cards.reserve(mesas.size());
    for (const MesaPv &mesa : mesas)
        cards.append(mesaCardData(mesa, state.draftCustomerNames, _linkedTables));
    _mesas.setCards(std::move(cards));
    emit stateChanged();
    // Bumped after the cards are set, so the view rebuilds the grid with the new rows.
    if (newGrid) {
        ++_gridKey;
        emit gridKeyChanged();
    }
}

const QList<MesaPv> &MesasScreen::_getFilteredAndSortedMesas() {
    const MesasState &state = _state();
    FilterCache &cache = _filterCache;
    // A hit returns a reference to the cached list, valid until the next miss replaces it.
    if (cache.valid && cache.allMesas.isSharedWith(state.allMesas) &&
        cache.filter == state.currentFilter && cache.sort == state.currentSort &&
        cache.ubicacion == state.selectedUbicacion)
        return cache.result;
    cache.result = filterAndSortMesas(state, isAdministrator(_currentUser.tipper));
    cache.allMesas = state.allMesas;
    cache.filter = state.currentFilter;
    cache.sort = state.currentSort;
    cache.ubicacion = state.selectedUbicacion;
    cache.valid = true;
    return cache.result;
}

LoadState::Value MesasScreen::loadState() const {
    const MesasState &state = _state();
    // Loading and Failed need an empty floor; once tables exist, reloads and failures keep showing
    // them.
    if (state.isLoading && state.allMesas.isEmpty())
        return LoadState::Loading;
    if (state.error && state.allMesas.isEmpty())
        return LoadState::Failed;
    // Empty follows the grid rows, so a filter that matches nothing gives Empty.
    return _mesas.rowCount() == 0 ? LoadState::Empty : LoadState::Ready;
}

QString MesasScreen::connectionLabel() const {
    switch (_state().connectionStatus) {
    case ConnectionStatus::checking:
        return QStringLiteral("Verificando...");
    case ConnectionStatus::connected:
        return QStringLiteral("Conectado");
    case ConnectionStatus::disconnected:
        break;
    }
    // Reached for disconnected and for any value outside the enumerators.
    return QStringLiteral("Fuera de línea");
}

QString MesasScreen::staleSince() const {
    const QDateTime &last = _state().lastUpdate;
    // Empty when not stale or when no load has ever set lastUpdate.
    if (!stale() || !last.isValid())
        return {};
    return QStringLiteral("Datos de las ") + last.toString(QStringLiteral("HH:mm"));
}

QString MesasScreen::connectionIcon() const {
    switch (_state().connectionStatus) {
    case ConnectionStatus::checking:
        return QStringLiteral("sync");
    case ConnectionStatus::connected:
        return QStringLiteral("wifi");
    case ConnectionStatus::disconnected:
        break;
    }
    return QStringLiteral("wifi_off");
}

QColor MesasScreen::connectionColor() const {
    switch (_state().connectionStatus) {
    case ConnectionStatus::checking:
        return palette::grey600;
    case ConnectionStatus::connected:
        return palette::green600;
    case ConnectionStatus::disconnected:
        break;
    }
    return palette::red700;
}

bool MesasScreen::showFeriaButton() const {
    return _state().currentFilter == MesaFilterStatus::feria &&
           _state().connectionStatus == ConnectionStatus::connected;
}

void MesasScreen::selectFilter(int filter) {
    // An out-of-range value or the current filter publishes nothing, so the grid key does not
    // change.
    if (filter < 0 || filter >= mesaFilterCount ||
        MesaFilterStatus(filter) == _state().currentFilter)
        return;
    _publish({.currentFilter = MesaFilterStatus(filter)});
}

void MesasScreen::toggleSort() {
    _publish({.currentSort = _state().currentSort == MesaSortOrder::nombreAsc
                                 ? MesaSortOrder::nombreDesc
                                 : MesaSortOrder::nombreAsc});
}

void MesasScreen::selectUbicacion(const QString &ubicacion) {
    if (ubicacion.isEmpty())
        _publish({.clearUbicacion = true});
    else
        _publish({.selectedUbicacion = ubicacion});
}

void MesasScreen::_followAlertsInTheCenter() {
    const MesasState &state = _state();
    // Acts only while an alert center is open and the alert list is a new one since it last
    // followed.
    if (!_alertCenter || state.activeAlerts.isSharedWith(_alertCenterAlerts))
        return;
    _alertCenterAlerts = state.activeAlerts;
    _alertCenter->follow(visibleAlerts(state));
    // Closes the dialog only when the center's parent is a DialogRequest.
    if (_alertCenter->rowCount() == 0)
        if (auto *dialog = qobject_cast<DialogRequest *>(_alertCenter->parent()))
            dialog->close(); // nothing left to attend
}

// Full load

QCoro::Task<> MesasScreen::_fetchInitialMesas() {
    QPointer self(this);
    // Only the first load shows loading and checking; a reload keeps the cards and the status.
    if (_state().allMesas.isEmpty())
        _publish({.isLoading = true,
                  .connectionStatus = ConnectionStatus::checking,
                  .clearError = true});
    try {
        auto load = _service->getMesasPv();
        QList<MesaPv> mesas = co_await load;
        if (!self)
            co_return;
        QHash<QString, QString> draftNames;
        for (const MesaPv &mesa : std::as_const(mesas)) {
            // Only free delivery or open tables are checked for a draft, one table at a time, all
            // before the single publish.
            if (!(mesa.isDelivery || mesa.isMesaAbierta) || mesa.isOcupada)
                continue;
            auto hasDraft = _draftService.hasDraft(mesa.mesapvn);
            const bool drafted = co_await hasDraft;
            if (!self)
                co_return;
            if (!drafted)
                continue;
            auto loadDraft = _draftService.loadDraft(mesa.mesapvn);
            const Draft<CartItem> draft = co_await loadDraft;
            if (!self)
                co_return;
            // A draft without delivery info gives no name.
            if (!draft.deliveryInfo || draft.deliveryInfo->isEmpty())
                continue;
            if (const std::optional<QString> name = draftCustomerName(*draft.deliveryInfo))
                draftNames.insert(mesa.mesapvn, *name);
        }
        QStringList ubicaciones = sortedUbicaciones(mesas);
        // One publish, so the view sees tables, names and locations together.
        _publish({.allMesas = std::move(mesas),
                  .isLoading = false,
                  .draftCustomerNames = std::move(draftNames),
                  .allUbicaciones = std::move(ubicaciones),
                  .connectionStatus = ConnectionStatus::connected,
                  .lastUpdate = QDateTime::currentDateTime(),
                  .clearError = true});
    } catch (const std::exception &error) {
        // The tables stay as they were; only the error and the status change.
        if (self)
            _publish({.isLoading = false,
                      .error = errorText(error),
                      .connectionStatus = ConnectionStatus::disconnected});
    }
}

QCoro::Task<> MesasScreen::_refreshMesas() {
    QPointer self(this);
    // A counter, so overlapping refreshes keep the indicator on until the last one ends.
    ++_refreshing;
    emit refreshingChanged();
    auto load = _reloadAsked();
    co_await load;
    if (!self)
        co_return;
    --_refreshing;
    emit refreshingChanged();
}

QCoro::Task<> MesasScreen::_reconnect() {
    // A full load whose failure stays only in the state, with no notice.
    auto load = _fetchInitialMesas();
    co_await load;
}

QCoro::Task<> MesasScreen::_reloadAsked() {
    QPointer self(this);
    auto load = _fetchInitialMesas();
    co_await load;
    // With the floor on screen a failed load changes nothing there: say it failed.
    if (self && _state().error && !_state().allMesas.isEmpty())
        _shell.notices()->show(
            Notice::failure(QStringLiteral("Error al actualizar las mesas: ") + *_state().error));
}

// Status poll

QCoro::Task<> MesasScreen::_fetchMesasStatus() {
    QPointer self(this);
    // The local shared pointer keeps the service alive across the awaits even if the screen goes.
    const std::shared_ptr<MySqlService> service = _service;
    // Each poll first awaits the ghost table cleanup, then queries the statuses.
    auto cleanup = service->cleanupInactiveGhostTables();
    co_await cleanup;
    if (!self)
        co_return;
    try {
        auto query = service->getMesasStatus();
        const QList<MesaStatus> statuses = co_await query;
        if (self)
            _applyMesasStatus(statuses);
    } catch (const std::exception &) {
        if (self)
            _publish({.connectionStatus = ConnectionStatus::disconnected});
    }
}

void MesasScreen::_applyMesasStatus(const QList<MesaStatus> &statuses) {
    if (_state().allMesas.isEmpty())
        return; // the first full load has not succeeded
    StatusPollResult result = applyStatusPoll(_state(), statuses);
    // Announcements show before the merged state is published.
    for (const AlertMessage &alert : std::as_const(result.announcements))
        _showAestheticNotification(alert.mesapvn, alert.alertType);
    _publish({.allMesas = std::move(result.mesas),
              .connectionStatus = ConnectionStatus::connected,
              .activeAlerts = std::move(result.alerts),
              .lastUpdate = QDateTime::currentDateTime()});
    // The merge is published first; the full load then replaces it.
    if (result.structureChanged)
        _reconnect();
}

void MesasScreen::_showAestheticNotification(const QString &mesapvn, int alertType) {
    const QString text = alertNoticeText(mesapvn, alertType);
    // An alert type without notice text shows nothing.
    if (text.isEmpty())
        return;
    const AlertStyle style = alertStyle(alertType);
    Notice notice{text, style.color};
    notice.icon = style.icon;
    notice.bold = true;
    notice.actionLabel = QStringLiteral("VER");
    QPointer self(this);
    // The guarded pointer lets "VER" do nothing once the screen is gone; otherwise it switches to
    // "Todas" so the table is listed.
    notice.action = [self] {
        if (self)
            self->_publish({.currentFilter = MesaFilterStatus::todas});
    };
    _shell.notices()->show(std::move(notice));
}
