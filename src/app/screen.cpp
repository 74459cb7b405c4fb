/*
 * Base behaviour of stack screens: close pops only while this screen is on top, back passes
 * through canGoBack and backResult, BackHold counts holders, and attempt turns a failed operation
 * into a red notice.
 */
#include "app/screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"

Screen::Screen(AppShell &shell)
    : QObject(&shell)
    , _shell(shell) {}

void Screen::close(const QVariant &result) {
    if (_shell.navigator()->top() == this)
        _shell.navigator()->pop(result);
}

void Screen::back() {
    if (canGoBack())
        close(backResult());
}

Screen::BackHold::BackHold(Screen &screen)
    : _screen(&screen) {
    // The signal fires only when the count goes from 0 to 1 or from 1 to 0, so nested holds notify
    // once.
    if (screen._backHolds++ == 0)
        emit screen.canGoBackChanged();
}

Screen::BackHold::~BackHold() {
    // A moved-from hold has a null _screen and does nothing, and a deleted screen reads null
    // through the QPointer.
    if (_screen && --_screen->_backHolds == 0)
        emit _screen->canGoBackChanged();
}

QCoro::Task<bool> Screen::attempt(QFuture<void> operation, QString failurePrefix) {
    QPointer self(this);
    try {
        co_await operation;
    } catch (const std::exception &error) {
        if (self)
            showFailure(failurePrefix, error);
        co_return false;
    }
    // A successful operation still answers false when the screen went away meanwhile.
    co_return !self.isNull();
}

void Screen::showFailure(const QString &prefix, const std::exception &error) {
    _shell.notices()->show(Notice::failure(prefix + errorText(error)));
}

DialogHost &Screen::_dialogs() {
    return *_shell.dialogs();
}
