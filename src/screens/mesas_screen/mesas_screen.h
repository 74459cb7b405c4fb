#pragma once

#include "app/screen.h"
#include "models/user.h"

// The table floor, home of waiters and administrators.
class MesasScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(User currentUser READ currentUser CONSTANT)

public:
    MesasScreen(AppShell &shell, User user);

    QString title() const override { return QStringLiteral("Mesas - ") + _currentUser.nomper; }
    QString view() const override { return QStringLiteral("MesasView.qml"); }
    User currentUser() const { return _currentUser; }

    Q_INVOKABLE void logout();

private:
    User _currentUser;
};
