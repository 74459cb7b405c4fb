/*
 * Keeps the screen stack and emits the view's signals after each change. Only then does it finish
 * the screens that left, each emitting finished and then being deleted later.
 */
#include "app/navigator.h"

#include "app/signal_or_gone.h"

void Navigator::take(Screen *screen) {
    _stack.append(screen);
    // The shell deletes what is left on the stack when it goes.
    connect(screen, &QObject::destroyed, this, [this, screen] { _stack.removeOne(screen); });
}

// finished is emitted before deletion is scheduled, so a push awaiting this screen resumes with
// the result.
void Navigator::finish(Screen *screen, const QVariant &result) {
    emit screen->finished(result);
    screen->deleteLater();
}

QCoro::Task<QVariant> Navigator::push(Screen *screen) {
    take(screen);
    emit pushed(screen);
    emit changed();
    auto finished = signalOrGone(screen, &Screen::finished);
    const std::optional<QVariant> result = co_await finished;
    // When there is no result, for example when the screen was deleted without being closed, this
    // becomes an invalid QVariant.
    co_return result.value_or(QVariant());
}

void Navigator::pop(const QVariant &result) {
    if (_stack.size() <= 1)
        return; // the home screen is never popped, only replaced
    Screen *screen = _stack.takeLast();
    emit popped(1);
    emit changed();
    finish(screen, result);
}

void Navigator::popToFirst() {
    const int count = depth() - 1;
    if (count <= 0)
        return;
    const QList<Screen *> closing = _stack.mid(1);
    _stack.resize(1);
    emit popped(count);
    emit changed();
    // Finished from the top down, the reverse of the order they were pushed.
    for (auto it = closing.crbegin(); it != closing.crend(); ++it)
        finish(*it, QVariant());
}

void Navigator::replaceAll(Screen *screen) {
    // Emptying the stack first leaves the new screen alone at its bottom.
    const QList<Screen *> closing = std::exchange(_stack, {});
    take(screen);
    emit replaced(screen);
    emit changed();
    for (auto it = closing.crbegin(); it != closing.crend(); ++it)
        finish(*it, QVariant());
}
