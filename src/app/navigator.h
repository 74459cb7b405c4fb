#pragma once

#include "app/screen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

// The stack of screens. The logic pushes and pops; the QML StackView mirrors every change
// through the signals. The navigator owns the screens on it and deletes those that leave.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application shell")
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(Screen *top READ top NOTIFY changed)

public:
    using QObject::QObject;

    // Shows `screen` over the current one and resumes with the result it is closed with
    // (an invalid QVariant when it is closed without one, or deleted without being closed).
    QCoro::Task<QVariant> push(Screen *screen);
    // Closes the top screen with `result`.
    Q_INVOKABLE void pop(const QVariant &result = {});
    // Closes every screen above the first one.
    void popToFirst();
    // Closes every screen and shows `screen` alone (home, logout).
    void replaceAll(Screen *screen);

    int depth() const { return int(_stack.size()); }
    Screen *top() const { return _stack.isEmpty() ? nullptr : _stack.last(); }

signals:
    void changed();
    void pushed(Screen *screen);
    void popped(int count);
    void replaced(Screen *screen);

private:
    void take(Screen *screen);
    void finish(Screen *screen, const QVariant &result);

    QList<Screen *> _stack;
};
