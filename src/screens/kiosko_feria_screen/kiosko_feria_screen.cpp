#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

KioskoFeriaScreen::KioskoFeriaScreen(AppShell &shell, User user)
    : FeriaCatalogueScreen(shell, user, QStringLiteral("kiosko_draft_") + user.codper) {}

void KioskoFeriaScreen::logout() {
    _shell.logOut();
}

QCoro::Task<> KioskoFeriaScreen::_navigateToPreOrder() {
    QPointer self(this);
    if (!_cartReady())
        co_return;
    // A second press while a table is taken or the review is open does nothing.
    if (assigningTable())
        co_return;
    _setAssigningTable(true);
    // The table taken must be freed even when the kiosk has closed meanwhile (a logout while
    // "Asignando..." shows): the flow keeps the service for that.
    const std::shared_ptr<MySqlService> service = _service;
    QString mesapvn;
    try {
        auto claim = service->findAndMarkNextFeriaTable();
        mesapvn = co_await claim;
    } catch (const std::exception &error) {
        if (!self || _hasLeft())
            co_return;
        handleError(QStringLiteral("Error al asignar mesa"),
                    QStringLiteral("No se pudo encontrar una mesa de feria libre: ") +
                        errorMessage(error),
                    true);
        _setAssigningTable(false);
        co_return;
    }
    if (!self || _hasLeft()) {
        releaseUnusedFeriaTable(service, mesapvn);
        co_return;
    }

    auto reviewed = _shell.navigator()->push(new PreOrderFeriaScreen(
        _shell, PreOrderFeriaArguments{.mesapvn = mesapvn, .user = _user, .cart = cartItems()}));
    const QVariant result = co_await reviewed;
    // A committed order keeps its table, whatever happened to the kiosk meanwhile.
    const bool sent = result == QVariant(QStringLiteral("success"));
    if (!sent)
        releaseUnusedFeriaTable(service, mesapvn);
    if (!self || _hasLeft())
        co_return;
    _setAssigningTable(false);
    if (!sent)
        co_return; // the cart and its draft stay; the next press takes a table anew
    auto cleared = _clearSoldCart();
    co_await cleared;
    if (!self || _hasLeft())
        co_return;
    Notice notice =
        Notice::success(QStringLiteral("Pedido enviado. Listo para el siguiente cliente."));
    notice.duration = std::chrono::seconds(3);
    _shell.notices()->show(std::move(notice));
}
