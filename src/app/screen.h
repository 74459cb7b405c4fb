#pragma once

#include "app/dialog_host.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <type_traits>
#include <utility>

class AppShell;

// The logic of one screen of the navigation stack. It owns the screen's state; its QML view
// (view()) binds to it. A screen that opens another awaits that screen's result.
//
// Its flows are coroutines. After every await a flow stops when its screen has gone: the
// helpers below return nothing then, and a flow that awaits anything else keeps a QPointer to
// its screen and checks it.
class Screen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by their logic")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl view READ view CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)

public:
    explicit Screen(AppShell &shell);

    virtual QString title() const = 0;
    // The QML file that draws this screen, in its screen's QML module.
    virtual QUrl view() const = 0;

    // Leaves this screen with `result` when it is the one on top.
    Q_INVOKABLE void close(const QVariant &result = {});

    // The back action: the page's back button, the system back key, Escape. Leaves this screen
    // with backResult() when it is the one on top and nothing holds it back.
    Q_INVOKABLE void back();
    bool canGoBack() const { return _backHolds == 0; }

    // While one lives, the back action does nothing: an operation runs whose outcome this
    // screen must still see (a send whose committed lines must not return to a cart).
    class BackHold {
    public:
        explicit BackHold(Screen &screen);
        BackHold(BackHold &&other) noexcept
            : _screen(std::exchange(other._screen, nullptr)) {}
        BackHold &operator=(BackHold &&) = delete;
        ~BackHold();

    private:
        QPointer<Screen> _screen;
    };

signals:
    void titleChanged();
    void canGoBackChanged();
    // Emitted once when the screen leaves the stack, with the result it was closed with. By
    // value: awaiting coroutines resume after the emission has returned.
    void finished(QVariant result);

protected:
    // Awaits an operation; when it fails, shows the red notice `failurePrefix` followed by the
    // error's text. Empty when it failed or when this screen went away meanwhile.
    template<typename T>
    requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> attempt(QFuture<T> operation,
                                                                       QString failurePrefix);
    // The same for an operation without a result: true when it succeeded and this screen is
    // still here.
    QCoro::Task<bool> attempt(QFuture<void> operation, QString failurePrefix);

    // Asks a dialog. Empty when it was dismissed or this screen went away meanwhile.
    template<DialogFamily Request>
    QCoro::Task<std::optional<typename Request::Answer>> ask(Request request);

    // The red notice `prefix` followed by the error's text.
    void showFailure(const QString &prefix, const std::exception &error);

    // What the back action hands to the screen below; nothing by default.
    virtual QVariant backResult() const { return {}; }

    AppShell &_shell;

private:
    DialogHost &_dialogs();

    int _backHolds = 0;
};

template<typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> Screen::attempt(QFuture<T> operation,
                                                                           QString failurePrefix) {
    QPointer self(this);
    std::optional<T> result;
    try {
        result = co_await operation;
    } catch (const std::exception &error) {
        if (self)
            showFailure(failurePrefix, error);
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    co_return result;
}

template<DialogFamily Request>
QCoro::Task<std::optional<typename Request::Answer>> Screen::ask(Request request) {
    QPointer self(this);
    // Awaitables are named: GCC 12 mishandles temporaries inside a co_await expression.
    auto asked = _dialogs().ask(std::move(request));
    std::optional<typename Request::Answer> answer = co_await asked;
    if (!self)
        co_return std::nullopt;
    co_return answer;
}
