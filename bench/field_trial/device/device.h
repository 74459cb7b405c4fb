#pragma once

#include "app/app_shell.h"
#include "event_log.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class DialogRequest;
class MesasScreen;
class Screen;

// What the orchestrator starts a device with.
struct DeviceOptions {
    QString role;
    QString name;
    QString logPath;
    quint32 seed = 1;
    QString sharedTable;
    int sharedPeriod = 0; // seconds; 0: no shared orders
};

// A notice the shell showed, as the device read it.
struct SeenNotice {
    QString text;
    QString kind; // success, failure, warning, information, other
};

// One device of the field trial: the program's shell without a window, logged in through the
// stored login, with a table floor polled every 4 seconds, and a person who acts on its screens
// with a pause of 1 to 4 seconds between actions. Every notice and dialog the shell shows is
// logged; dialogs are answered by the action that expects them or, when none does, by a fixed
// policy (confirm, first choice, dismiss), so nothing waits for a user forever.
//
// An action still running after 120 seconds is logged as stuck and abandoned (once no send
// holds its screen): the device goes back to its home screen and carries on. On stop the running
// action may finish within 15 seconds; then the "end" event is written and the process leaves.
class Device : public QObject {
    Q_OBJECT

public:
    explicit Device(DeviceOptions options);
    ~Device() override;

    bool logOpen() const { return _log.isOpen(); }
    void start();
    // No new action starts; the device ends once the running one has.
    void stop();

signals:
    void actionEnded();

protected:
    using Milliseconds = std::chrono::milliseconds;
    // A dialog answerer of the running action: true when it took the dialog.
    using DialogHandler = std::function<bool(DialogRequest *)>;

    // After the login: the role's own screen, opened and ready. False when it could not be
    // opened now (the next action tries again).
    virtual QCoro::Task<bool> _ensureHome(int action) = 0;
    // One action of the role; `action` numbers it (see _aborted).
    virtual QCoro::Task<> _act(int action) = 0;

    void _event(const QString &event, QJsonObject fields = {}) { _log.write(event, fields); }
    int _between(int low, int high) { return int(_random.bounded(low, high + 1)); }
    template<typename T>
    const T &_pick(const QList<T> &items) {
        return items.at(_between(0, int(items.size()) - 1));
    }
    // The action was abandoned by the watchdog or the device is past its stop grace: it must
    // touch nothing more.
    bool _aborted(int action) const { return action != _action; }
    bool _stopping() const { return _stopRequested; }
    // Waits until `condition` holds; false on time-out or when the action was abandoned.
    QCoro::Task<bool> _waitFor(std::function<bool()> condition, Milliseconds timeout, int action);
    QCoro::Task<> _sleep(Milliseconds duration);
    // The screen on top of the stack.
    Screen *_top() const;
    // Back to the first screen of the stack, with every dialog left without an answer.
    void _backHome();

    // Notices seen since `mark` (a value of _noticeMark()).
    qsizetype _noticeMark() const { return _notices.size(); }
    std::optional<SeenNotice> _noticeSince(qsizetype mark, const QString &kind,
                                           const QString &containing = {}) const;
    // The text of the first failure notice since `mark`, or empty.
    QString _failureSince(qsizetype mark) const;
    // What the screens said of a failed action since `mark`, for its event's "error": the
    // failure notice, else (with `warningsToo`) a warning, else that nothing was said.
    QString _errorSince(qsizetype mark, bool warningsToo = false) const;

    // The file name of the dialog's component ("ConfirmDialog").
    static QString _componentOf(const DialogRequest *request);
    // Answers `request` once its opener waits for it.
    static void _answer(DialogRequest *request, const QVariant &value);
    static void _dismiss(DialogRequest *request);

    DeviceOptions _options;
    AppShell _shell;
    QPointer<MesasScreen> _floor; // the floor this device polls
    DialogHandler _dialogHandler;
    QRandomGenerator _random;

private:
    QCoro::Task<> _run();
    QCoro::Task<> _login();
    QCoro::Task<> _runAction(int action);
    QCoro::Task<> _poll();
    void _onDialog(DialogRequest *request);
    void _takeNotices();
    void _watch();
    void _endAction();
    [[noreturn]] void _finish();

    EventLog _log;
    QString _userRif;
    QTimer _pollTimer;
    QTimer _watchdog;
    bool _polling = false;
    bool _takingNotices = false;
    QList<SeenNotice> _notices;
    int _action = 0;
    bool _actionRunning = false;
    bool _stuckLogged = false;
    QElapsedTimer _actionTime;
    int _actions = 0;
    bool _stopRequested = false;
    QElapsedTimer _stopTime;
};

// One entry of an order event's "lines".
QJsonObject lineEvent(const QString &codart, int quantity, const QString &person,
                      const QString &notes);
