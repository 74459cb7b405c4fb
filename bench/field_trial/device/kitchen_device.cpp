/*
 * Simulates the cook at the kitchen display. `_ensureHome` opens the `ComandasScreen` from the
 * floor's menu and replaces the screen's `Reader` with a wrapper around `timedRead`. From then on
 * every read the display makes reports to `readEnded`, which logs its timing, its count of active
 * tickets and what the display shows afterwards. `_cause` labels each read ("timer" by default,
 * "pull" or "change" while those run). `_act` runs at most every 10 s: it pulls to refresh a
 * failed display, then starts one fresh ticket and finishes one already started through `_change`,
 * each logged as a "kitchen" event.
 */
#include "kitchen_device.h"

#include "core/app_error.h"
#include "screens/comandas_screen_probe.h"
#include "screens/mesas_screen_probe.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Compared against `comandaStatus`: anything below `enPreparacion` counts as fresh; both values
// are passed to `updateComandaStatus`.
constexpr int enPreparacion = 2;
constexpr int terminada = 3;

// The display's own read, timed: the screen still gets exactly what it asked for.
QCoro::Task<ComandasScreen::ComandaLists>
timedRead(ComandasScreen::Reader read, QPointer<KitchenDevice> device, QDate day, QString station) {
    QElapsedTimer time;
    time.start();
    // A failed read is logged and the exception rethrown, so the display still sees the failure;
    // `device` is a `QPointer`, so nothing is logged once the device is gone.
    try {
        auto reading = read(day, station);
        ComandasScreen::ComandaLists lists = co_await reading;
        if (device)
            device->readEnded(true, time.elapsed(), int(lists.active.size()), QString());
        co_return lists;
    } catch (const std::exception &error) {
        if (device)
            device->readEnded(false, time.elapsed(), 0, errorText(error));
        throw;
    }
}
} // namespace

// `_cause` is read now, at the end of the read, not when the deferred log runs.
void KitchenDevice::readEnded(bool ok, qint64 ms, int active, const QString &error) {
    QJsonObject event;
    event.insert(u"cause"_s, _cause);
    event.insert(u"read_ok"_s, ok);
    event.insert(u"ms"_s, ms);
    event.insert(u"active"_s, active);
    if (!ok)
        event.insert(u"read_error"_s, error);
    // What the display shows once it has taken this answer: the ok of the event.
    QTimer::singleShot(0, this, [this, event]() mutable {
        const QString shown = _display ? _display->failureText() : u"pantalla cerrada"_s;
        event.insert(u"ok"_s, shown.isEmpty());
        if (!shown.isEmpty())
            event.insert(u"error"_s, shown);
        _event(u"kitchen_refresh"_s, event);
    });
}

QCoro::Task<bool> KitchenDevice::_ensureHome(int action) {
    // Already showing the display: nothing to do.
    if (_display && _top() == _display.data())
        co_return true;
    _backHome();
    auto home = _waitFor([this] { return qobject_cast<MesasScreen *>(_top()); }, 5s, action);
    if (!co_await home)
        co_return false;
    _floor = qobject_cast<MesasScreen *>(_top());
    MesasScreenProbe::stopPolling(*_floor);
    // "Ver Comandas" in the floor's menu; the flow completes when the display closes.
    MesasScreenProbe::menuAction(*_floor, MenuPrincipalAcciones::comandas);
    auto opened = _waitFor([this] { return qobject_cast<ComandasScreen *>(_top()); }, 5s, action);
    if (!co_await opened)
        co_return false;
    _display = qobject_cast<ComandasScreen *>(_top());
    // The reader is replaced in place. The wrapper captures the previous reader by value, so each
    // call still performs the original read and the display receives its exact result.
    ComandasScreen::Reader &reader = ComandasScreenProbe::reader(*_display);
    reader = [read = reader, device = QPointer(this)](QDate day, QString station) {
        return timedRead(read, device, day, std::move(station));
    };
    co_return true;
}

QCoro::Task<> KitchenDevice::_act(int action) {
    // The cook looks up about every 10 seconds.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // `_lastChange` is stamped even when no ticket changes, so the cook acts at most every 10 s.
    if (now - _lastChange < 10'000)
        co_return;
    _lastChange = now;
    QPointer display = _display;
    // `_cause` is "pull" only for the duration of the forced fetch, so the reads it triggers are
    // logged as pulls.
    if (!display->failureText().isEmpty()) {
        // The display shows its failure panel: the cook pulls to refresh.
        _cause = u"pull"_s;
        auto refreshing = ComandasScreenProbe::fetch(*display, true);
        co_await refreshing;
        _cause = u"timer"_s;
        if (!display || _aborted(action))
            co_return;
    }
    QStringList fresh;
    QStringList started;
    // Tickets below `enPreparacion` are fresh; all others in the active list count as started.
    for (const Comanda &comanda : ComandasScreenProbe::active(*display))
        (comanda.comandaStatus < enPreparacion ? fresh : started) << comanda.nrofave;
    if (!fresh.isEmpty()) {
        auto starting = _change(action, _pick(fresh), enPreparacion);
        co_await starting;
    }
    // The display is rechecked because the first change may have closed it or aborted the action.
    if (!started.isEmpty() && display && !_aborted(action)) {
        auto finishing = _change(action, _pick(started), terminada);
        co_await finishing;
    }
}

QCoro::Task<> KitchenDevice::_change(int action, QString nrofave, int status) {
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    // Reads triggered by the status update are logged with cause "change" until it completes.
    _cause = u"change"_s;
    auto changing = ComandasScreenProbe::updateComandaStatus(*_display, nrofave, status);
    co_await changing;
    _cause = u"timer"_s;
    if (_aborted(action))
        co_return;
    // A change counts as ok only if no failure notice appeared after the mark.
    const QString failure = _failureSince(mark);
    QJsonObject event;
    event.insert(u"action"_s, status == enPreparacion ? u"start"_s : u"finish"_s);
    event.insert(u"nrofave"_s, nrofave);
    event.insert(u"ok"_s, failure.isEmpty());
    event.insert(u"ms"_s, time.elapsed());
    if (!failure.isEmpty())
        event.insert(u"error"_s, failure);
    _event(u"kitchen"_s, event);
}
