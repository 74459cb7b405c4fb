#include "screens/products_feria_screen/products_feria_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <utility>

ProductsFeriaScreen::ProductsFeriaScreen(AppShell &shell, QString mesapvn, User user)
    : FeriaCatalogueScreen(shell, std::move(user), mesapvn)
    , _mesapvn(std::move(mesapvn)) {
    // Left without sending: the table is freed as the screen goes, before the floor reloads.
    connect(this, &Screen::finished, this, &ProductsFeriaScreen::_releaseTable);
    _claimTable();
}

ProductsFeriaScreen::~ProductsFeriaScreen() {
    _releaseTable();
}

void ProductsFeriaScreen::_releaseTable() {
    if (!std::exchange(_holdsTable, false))
        return;
    releaseUnusedFeriaTable(_service, _mesapvn);
}

QCoro::Task<> ProductsFeriaScreen::_claimTable() {
    QPointer self(this);
    // The checkout waits for the claim, as the kiosk's waits for its table.
    _setAssigningTable(true);
    const std::shared_ptr<MySqlService> service = _service;
    try {
        auto claim = service->markFeriaTable(_mesapvn);
        co_await claim;
    } catch (const std::exception &error) {
        if (!self || _hasLeft())
            co_return;
        // Another device sells on this table: this one does not.
        handleError(QStringLiteral("Mesa no disponible"),
                    QStringLiteral("No se pudo abrir la mesa: ") + errorMessage(error), true);
        close();
        co_return;
    }
    if (!self || _hasLeft()) {
        // Left while the claim ran: nothing was sold on the table.
        releaseUnusedFeriaTable(service, _mesapvn);
        co_return;
    }
    _holdsTable = true;
    _setAssigningTable(false);
}

void ProductsFeriaScreen::_draftNotLoaded(const QString &error) {
    handleError(QStringLiteral("Error al cargar borrador"),
                QStringLiteral("No se pudo cargar el borrador: ") + error, true);
}

QCoro::Task<> ProductsFeriaScreen::_navigateToPreOrder() {
    QPointer self(this);
    if (!_cartReady() || _reviewOpen || assigningTable())
        co_return;
    // One review at a time: a second tap while it opens does nothing.
    _reviewOpen = true;
    auto reviewed = _shell.navigator()->push(new PreOrderFeriaScreen(
        _shell, PreOrderFeriaArguments{.mesapvn = _mesapvn, .user = _user, .cart = cartItems()}));
    const QVariant result = co_await reviewed;
    if (!self)
        co_return;
    const bool sent = result == QVariant(QStringLiteral("success"));
    // The table carries the order now: leaving does not free it.
    if (sent)
        _holdsTable = false;
    if (_hasLeft())
        co_return;
    _reviewOpen = false;
    if (!sent)
        co_return; // back to the cart, which stays as it was
    auto cleared = _clearSoldCart();
    co_await cleared;
    if (self)
        close();
}
