#pragma once

#include "screens/products_feria_screen/feria_catalogue_screen.h"

// The fair kiosk, home of counter staff: the fair catalogue and one cart for the customer at
// the counter, kept as the operator's draft. Each sale is put on a free fair table that the
// checkout takes by itself and frees again when the operator comes back without sending.
class KioskoFeriaScreen : public FeriaCatalogueScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(User currentUser READ currentUser CONSTANT)

public:
    KioskoFeriaScreen(AppShell &shell, User user);

    QString title() const override { return QStringLiteral("POS Kiosko - ") + _user.nomper; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/KioskoFeria/KioskoFeriaView.qml"));
    }
    User currentUser() const { return _user; }

    Q_INVOKABLE void logout();

protected:
    QCoro::Task<> _navigateToPreOrder() override;
};
