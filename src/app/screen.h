#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppShell;

// The logic of one screen of the navigation stack. It owns the screen's state; its QML view
// (view()) binds to it. A screen that opens another awaits that screen's result.
class Screen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by their logic")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl view READ view CONSTANT)

public:
    explicit Screen(AppShell &shell);

    virtual QString title() const = 0;
    // The QML file that draws this screen, in its screen's QML module.
    virtual QUrl view() const = 0;

    // Leaves this screen (the back button) when it is the one on top.
    Q_INVOKABLE void close(const QVariant &result = {});

signals:
    void titleChanged();
    // Emitted once when the screen leaves the stack, with the result it was closed with. By
    // value: awaiting coroutines resume after the emission has returned.
    void finished(QVariant result);

protected:
    AppShell &_shell;
};
