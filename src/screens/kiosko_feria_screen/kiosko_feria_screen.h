#pragma once

#include "app/screen.h"
#include "models/user.h"

// The fair kiosk, home of counter staff.
class KioskoFeriaScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(User currentUser READ currentUser CONSTANT)

public:
    KioskoFeriaScreen(AppShell &shell, User user);

    QString title() const override { return QStringLiteral("POS Kiosko - ") + _currentUser.nomper; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/KioskoFeria/KioskoFeriaView.qml"));
    }
    User currentUser() const { return _currentUser; }

    Q_INVOKABLE void logout();

private:
    User _currentUser;
};
