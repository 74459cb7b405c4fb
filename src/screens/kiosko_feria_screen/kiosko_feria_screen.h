#pragma once

#include "app/keyboard_wedge.h"
#include "app/view_list.h"
#include "screens/feria_tools/feria_tools.h"
#include "screens/kiosko_feria_screen/kiosko_menu.h"
#include "screens/products_feria_screen/feria_catalogue_screen.h"

// The fair kiosk, home of counter staff: the fair catalogue and one cart for the customer at
// the counter, kept as the operator's draft. Each sale is put on a free fair table that the
// checkout takes by itself and frees again when the operator comes back without sending.
class KioskoFeriaScreen : public FeriaCatalogueScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(User currentUser READ currentUser CONSTANT)
    Q_PROPERTY(QVariantList menuEntries READ menuEntriesForView CONSTANT)

public:
    KioskoFeriaScreen(AppShell &shell, User user);

    QString title() const override { return QStringLiteral("POS Kiosko - ") + _user.nomper; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/KioskoFeria/KioskoFeriaView.qml"));
    }
    User currentUser() const { return _user; }
    QVariantList menuEntriesForView() const { return viewList(kioskoMenuEntries()); }

    // A KioskoMenuAcciones value.
    Q_INVOKABLE void chooseMenuAction(int action);
    // Asks first; then forgets the stored login and the kiosk's draft and shows the login.
    Q_INVOKABLE void logout() { _logout(); }
    // The fair tools: the customers waiting for their order, the occupied fair tables, the QR
    // release of a table.
    Q_INVOKABLE void showFeriaNotificationCenter() { _feriaTools.showFeriaNotificationCenter(); }
    Q_INVOKABLE void showOccupiedTablesDialog() { _feriaTools.showOccupiedTablesDialog(); }
    Q_INVOKABLE void startLiberarQrFlow() { _feriaTools.startLiberarQrFlow(); }
    // Reads a customer's comanda QR code with the scanner and adds its order to the cart.
    Q_INVOKABLE void scanAndLoadOrder() { _scanAndLoadOrder(); }

protected:
    QCoro::Task<> _navigateToPreOrder() override;

private:
    QCoro::Task<> _onMenuAction(KioskoMenuAcciones action);
    QCoro::Task<> _logout();
    QCoro::Task<> _scanAndLoadOrder();

    FeriaTools _feriaTools{_shell, _service, FeriaToolsVariant::kiosko()};

    // A hardware scanner typing a code while the kiosk is in use imports it the same way.
    KeyboardWedge _wedge{_shell, *this, [this](const QString &text) { _loadOrder(text); }};
};
