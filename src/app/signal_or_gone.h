#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <optional>

namespace detail {

// The awaiter behind signalOrGone() below.
//
// qCoro(object, &Class::signal) never resumes when the object is deleted before it emits, so a
// flow waiting on a screen or a dialog that goes away without answering would stay suspended
// for ever and its frame would leak. This awaiter resumes then too, with no value. A flow
// resumed that way finds its own screen's QPointer null when the screen went first.
//
// As with qCoro, the awaiting coroutine resumes after the emission has returned (a queued
// call), so the signal's argument is taken by value. When the sender is deleted before that
// call runs (or without emitting), the coroutine resumes during the sender's destruction, when
// every QPointer to the sender already reads null.
template<typename Sender, typename Value>
class SignalOrGoneAwaiter {
public:
    using Signal = void (Sender::*)(Value);

    SignalOrGoneAwaiter(Sender *sender, Signal signal)
        : _sender(sender)
        , _signal(signal) {}
    // Moved only before it is awaited, when it has no connection yet.
    SignalOrGoneAwaiter(SignalOrGoneAwaiter &&other) noexcept
        : _sender(std::move(other._sender))
        , _signal(other._signal) {
        Q_ASSERT(!other._waiting);
    }
    SignalOrGoneAwaiter &operator=(SignalOrGoneAwaiter &&) = delete;
    ~SignalOrGoneAwaiter() { disconnect(); }

    bool await_ready() const noexcept { return _sender.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting) {
        _waiting = waiting;
        _emitted = QObject::connect(_sender, _signal, _sender, [this](Value value) {
            _value = std::move(value);
            QObject::disconnect(_emitted);
            QMetaObject::invokeMethod(
                _sender, [this] { resume(); }, Qt::QueuedConnection);
        });
        _gone = QObject::connect(_sender, &QObject::destroyed, [this] { resume(); });
    }

    std::optional<Value> await_resume() { return std::move(_value); }

private:
    void disconnect() {
        QObject::disconnect(_emitted);
        QObject::disconnect(_gone);
    }

    void resume() {
        disconnect();
        std::exchange(_waiting, nullptr).resume();
    }

    QPointer<Sender> _sender;
    Signal _signal;
    QMetaObject::Connection _emitted;
    QMetaObject::Connection _gone;
    std::optional<Value> _value;
    std::coroutine_handle<> _waiting;
};

} // namespace detail

// Awaits the first emission of `signal` (one argument, by value) of `sender`: its argument, or
// no value when the sender is deleted first.
template<typename Sender, typename Value>
QCoro::Task<std::optional<Value>> signalOrGone(Sender *sender, void (Sender::*signal)(Value)) {
    // A temporary, as GCC 12 copies a named awaiter that is not a Task.
    co_return co_await detail::SignalOrGoneAwaiter<Sender, Value>(sender, signal);
}
