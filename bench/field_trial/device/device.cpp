/*
 * Drives one simulated device of the field trial. The constructor wires the shell's dialog and
 * notice signals and the poll and watchdog timers. start() runs the _run coroutine: it logs in,
 * starts polling, then repeats a random pause and one numbered action made of the subclass's
 * _ensureHome and _act. _action serves as a token: the watchdog raises it to abandon a running
 * action, which sees _aborted at its next step. Notices are drained into _notices as they show,
 * dialogs go to the running action's handler or a fixed policy, and _finish ends the process
 * outright.
 */
#include "device.h"

#include "app/dialog_host.h"
#include "app/dialog_requests.h"
#include "app/home_routing.h"
#include "app/restaurant_app.h"
#include "core/app_error.h"
#include "core/preference_store.h"
#include "screens/mesas_screen_probe.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
using namespace std::chrono_literals;

constexpr auto pollPeriod = 4s;
constexpr auto stuckAfter = 120s;
constexpr auto stopGrace = 15s;

// Sorts a notice by comparing its color with those of the four Notice factories; any other color
// gives "other".
QString noticeKind(const QColor &color) {
    if (color == Notice::success({}).color)
        return u"success"_s;
    if (color == Notice::failure({}).color)
        return u"failure"_s;
    if (color == Notice::warning({}).color)
        return u"warning"_s;
    if (color == Notice::information({}).color)
        return u"information"_s;
    return u"other"_s;
}
} // namespace

QJsonObject lineEvent(const QString &codart, int quantity, const QString &person,
                      const QString &notes) {
    return {
        {u"codart"_s, codart}, {u"qty"_s, quantity}, {u"person"_s, person}, {u"notes"_s, notes}};
}

Device::Device(DeviceOptions options)
    : _options(std::move(options))
    , _shell(homeRouting())
    , _random(_options.seed)
    , _log(_options.logPath, _options.name) {
    connect(_shell.dialogs(), &DialogHost::opened, this, &Device::_onDialog);
    connect(_shell.notices(), &NoticeCenter::currentChanged, this, &Device::_takeNotices);
    _pollTimer.setInterval(pollPeriod);
    connect(&_pollTimer, &QTimer::timeout, this, [this] { _poll(); });
    _watchdog.setInterval(1s);
    connect(&_watchdog, &QTimer::timeout, this, &Device::_watch);
}

Device::~Device() = default;

void Device::start() {
    _event(u"start"_s, {{u"role"_s, _options.role}});
    // A missing preference gives an empty string, which _login takes as no stored login.
    _userRif = PreferenceStore::instance().getString(u"user_rif"_s).value_or(QString());
    _watchdog.start();
    _run();
}

void Device::stop() {
    // Only the first stop counts; the grace period runs from it.
    if (_stopRequested)
        return;
    _stopRequested = true;
    _stopTime.start();
    // With an action running, the exit comes from _endAction or from the watchdog once the grace
    // period has passed.
    if (!_actionRunning)
        _finish();
}

QCoro::Task<> Device::_run() {
    auto login = _login();
    co_await login;
    _pollTimer.start();
    while (!_stopRequested) {
        // _between includes both ends: a pause of 1000 to 4000 ms.
        auto pause = _sleep(Milliseconds(_between(1000, 4000)));
        co_await pause;
        if (_stopRequested)
            break;
        const int action = ++_action;
        _actionRunning = true;
        _stuckLogged = false;
        _actionTime.start();
        // Not awaited: the action may end before returning, with actionEnded already emitted, so
        // the wait happens only while it still runs.
        _runAction(action);
        if (_actionRunning) {
            auto ended = qCoro(this, &Device::actionEnded);
            co_await ended;
        }
    }
    _finish();
}

QCoro::Task<> Device::_login() {
    // The stored login of the profile, as the program starts; a start that could not reach the
    // server forgets it and shows the login screen, so it is stored again and retried.
    for (int attempt = 1;; ++attempt) {
        // _finish never returns, so a stop during login exits here.
        if (_stopRequested)
            _finish();
        // A failed start forgets the stored login, so it is written back before each attempt.
        if (!_userRif.isEmpty())
            PreferenceStore::instance().setString(u"user_rif"_s, _userRif);
        auto *restaurant = new RestaurantApp(
            _shell, _userRif.isEmpty() ? std::nullopt : std::optional<QString>(_userRif));
        QElapsedTimer time;
        time.start();
        auto started = restaurant->start();
        co_await started;
        restaurant->deleteLater();
        Screen *home = _top();
        // The login succeeded when some screen is on top and its class is not LoginScreen.
        const bool ok =
            home && QString::fromLatin1(home->metaObject()->className()) != u"LoginScreen";
        _event(u"login"_s, {{u"ok"_s, ok}, {u"attempt"_s, attempt}, {u"ms"_s, time.elapsed()}});
        if (ok)
            co_return;
        auto pause = _sleep(3s);
        co_await pause;
    }
}

QCoro::Task<> Device::_runAction(int action) {
    _dialogHandler = {}; // nothing an abandoned action expected
    try {
        auto ready = _ensureHome(action);
        if (co_await ready && !_aborted(action)) {
            auto acting = _act(action);
            co_await acting;
        }
    } catch (const std::exception &error) {
        // A screen's flow that let a failure through: the device's fault, logged, not fatal.
        _event(u"error"_s, {{u"what"_s, errorText(error)}});
    }
    // An abandoned action was already ended by the watchdog and is not counted twice.
    if (!_aborted(action))
        _endAction();
}

void Device::_endAction() {
    // Guards against a second end of the same action, from the watchdog and from the action
    // itself.
    if (!_actionRunning)
        return;
    _actionRunning = false;
    ++_actions;
    if (_stopRequested)
        _finish();
    emit actionEnded();
}

void Device::_watch() {
    if (!_actionRunning)
        return;
    // stuckAfter is 120 s, so an action is stuck after 120,000 ms.
    const bool stuck = _actionTime.elapsed() > Milliseconds(stuckAfter).count();
    const bool pastGrace = _stopRequested && _stopTime.elapsed() > Milliseconds(stopGrace).count();
    if (!stuck && !pastGrace)
        return;
    // The stuck event is written once per action, even though the watchdog checks every second.
    if (stuck && !_stuckLogged) {
        _stuckLogged = true;
        _event(u"stuck"_s,
               {{u"what"_s, u"action %1"_s.arg(_action)},
                {u"screen"_s,
                 _top() ? QString::fromLatin1(_top()->metaObject()->className()) : QString()}});
    }
    // A send still waiting for the server holds the back action: nobody can leave before its
    // outcome is shown, and the action logs it. Abandon once it is known.
    if (_top() && !_top()->canGoBack())
        return;
    // Reached also when the stop grace has passed, so a stopping device abandons its action and
    // exits through _endAction.
    ++_action; // the abandoned action stops at its next step
    _backHome();
    _endAction();
}

[[noreturn]] void Device::_finish() {
    _event(u"end"_s, {{u"actions"_s, _actions}});
    // Straight out: screens and database workers may still wait on a server that is gone, and
    // tearing them down could block for the connection's time-out. The log is written already.
    ::_exit(0);
}

QCoro::Task<bool> Device::_waitFor(std::function<bool()> condition, Milliseconds timeout,
                                   int action) {
    QElapsedTimer time;
    time.start();
    while (!condition()) {
        if (_aborted(action) || time.elapsed() > timeout.count())
            co_return false;
        auto tick = _sleep(50ms);
        co_await tick;
    }
    // A condition that became true is still reported false if the action was abandoned meanwhile.
    co_return !_aborted(action);
}

QCoro::Task<> Device::_sleep(Milliseconds duration) {
    auto sleeping = QCoro::sleepFor(duration);
    co_await sleeping;
}

Screen *Device::_top() const {
    return const_cast<AppShell &>(_shell).navigator()->top();
}

void Device::_backHome() {
    // The dismissals are queued, so they take effect after popToFirst, on the next pass of the
    // event loop.
    for (DialogRequest *dialog : _shell.dialogs()->openDialogs())
        _dismiss(dialog);
    _shell.navigator()->popToFirst();
}

std::optional<SeenNotice> Device::_noticeSince(qsizetype mark, const QString &kind,
                                               const QString &containing) const {
    // Returns the first match at or after `mark`; an empty `containing` matches any text.
    for (qsizetype i = mark; i < _notices.size(); ++i)
        if (_notices[i].kind == kind && _notices[i].text.contains(containing))
            return _notices[i];
    return std::nullopt;
}

QString Device::_failureSince(qsizetype mark) const {
    const auto failure = _noticeSince(mark, u"failure"_s);
    return failure ? failure->text : QString();
}

QString Device::_errorSince(qsizetype mark, bool warningsToo) const {
    if (const QString failure = _failureSince(mark); !failure.isEmpty())
        return failure;
    if (const auto warning = warningsToo ? _noticeSince(mark, u"warning"_s) : std::nullopt)
        return warning->text;
    return u"sin aviso de la pantalla"_s;
}

QString Device::_componentOf(const DialogRequest *request) {
    return QFileInfo(request->component().path()).baseName();
}

void Device::_answer(DialogRequest *request, const QVariant &value) {
    // Queued, so the answer arrives after the opener has started waiting; the QPointer and
    // isClosed skip a dialog deleted or closed by then.
    QMetaObject::invokeMethod(
        request,
        [request = QPointer(request), value] {
            if (request && !request->isClosed())
                request->answer(value);
        },
        Qt::QueuedConnection);
}

void Device::_dismiss(DialogRequest *request) {
    QMetaObject::invokeMethod(
        request,
        [request = QPointer(request)] {
            if (request && !request->isClosed())
                request->dismiss();
        },
        Qt::QueuedConnection);
}

void Device::_onDialog(DialogRequest *request) {
    const QString component = _componentOf(request);
    _event(u"dialog"_s, {{u"component"_s, component}});
    if (_dialogHandler && _dialogHandler(request))
        return;
    // Nobody expected it: what a person in a hurry does.
    if (component == u"ConfirmDialog" || component == u"MessageDialog") {
        _answer(request, true);
    } else if (component == u"ChoiceDialog") {
        // Picks the first option with a non-empty value; when there is none, the dialog is
        // dismissed.
        for (const ChoiceOption &option : request->contentAs<ChoiceRequest>().options)
            if (!option.value.isEmpty()) {
                _answer(request, option.value);
                return;
            }
        _dismiss(request);
    } else if (component != u"ProgressDialog") { // a wait that closes by itself
        _dismiss(request);
    }
}

void Device::_takeNotices() {
    // Each notice is read and taken off the screen at once: nobody watches this screen, and
    // the next one is read the moment it is shown.
    if (_takingNotices)
        return;
    _takingNotices = true;
    NoticeCenter &notices = *_shell.notices();
    while (notices.showing()) {
        const SeenNotice seen{notices.text(), noticeKind(notices.color())};
        _notices.append(seen);
        _event(u"notice"_s, {{u"text"_s, seen.text}, {u"kind"_s, seen.kind}});
        notices.hideCurrent();
    }
    _takingNotices = false;
}

QCoro::Task<> Device::_poll() {
    // Skips the tick while a poll is in flight or before a floor is set.
    if (_polling || !_floor)
        co_return;
    _polling = true;
    // The floor may be deleted during the await; the QPointer shows that afterwards.
    QPointer<MesasScreen> floor = _floor;
    QElapsedTimer time;
    time.start();
    QString error;
    // A floor that never loaded shows "Reintentar": the waiter taps it.
    const bool reload = MesasScreenProbe::state(*floor).allMesas.isEmpty();
    try {
        if (reload) {
            auto reload = MesasScreenProbe::reconnect(*floor);
            co_await reload;
        } else {
            auto poll = MesasScreenProbe::fetchMesasStatus(*floor);
            co_await poll;
        }
    } catch (const std::exception &failure) {
        error = errorText(failure);
    }
    // Cleared before the floor check, so a deleted floor does not block later polls.
    _polling = false;
    if (!floor)
        co_return;
    const MesasState &state = MesasScreenProbe::state(*floor);
    const bool ok = error.isEmpty() && !state.allMesas.isEmpty() &&
                    state.connectionStatus == ConnectionStatus::connected;
    QJsonObject fields{{u"ok"_s, ok}, {u"ms"_s, time.elapsed()}};
    if (reload)
        fields.insert(u"reload"_s, true);
    if (!ok) {
        // A thrown error wins; otherwise the state's error, or else the header's connection label.
        fields.insert(u"error"_s,
                      error.isEmpty() ? state.error.value_or(floor->connectionLabel()) : error);
        fields.insert(u"shown"_s, floor->connectionLabel()); // what the floor's header says
    }
    _event(u"poll"_s, fields);
}
