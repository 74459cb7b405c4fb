#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"
#include "screens/tool_screens/tool_screens.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

KioskoFeriaScreen::KioskoFeriaScreen(AppShell &shell, User user)
    : FeriaCatalogueScreen(shell, user, QStringLiteral("kiosko_draft_") + user.codper) {}

QCoro::Task<> KioskoFeriaScreen::_scanAndLoadOrder() {
    QPointer self(this);
    auto scanned = comandaimport::scan(_shell);
    const std::optional<QString> text = co_await scanned;
    if (!self || _hasLeft() || !text)
        co_return;
    auto loading = _loadOrder(*text);
    co_await loading;
}

void KioskoFeriaScreen::chooseMenuAction(int action) {
    if (action >= 0 && action <= int(KioskoMenuAcciones::cerrarSesion))
        _onMenuAction(KioskoMenuAcciones(action));
}

QCoro::Task<> KioskoFeriaScreen::_onMenuAction(KioskoMenuAcciones action) {
    using enum KioskoMenuAcciones;
    // The tool screens open on top of the kiosk, which keeps its cart meanwhile.
    const auto openTool = [this](ToolScreen screen) {
        return _shell.navigator()->push(toolScreenFor(_shell, screen));
    };
    switch (action) {
    case liberarQr:
        startLiberarQrFlow();
        break;
    case verMesasOcupadas:
        showOccupiedTablesDialog();
        break;
    case calendario: {
        auto opened = openTool(ToolScreen::calendarioReservas);
        co_await opened;
        break;
    }
    case comandas: {
        auto opened = openTool(ToolScreen::comandas);
        co_await opened;
        break;
    }
    case listaEspera: {
        auto opened = openTool(ToolScreen::listaEspera);
        co_await opened;
        break;
    }
    case actualizar: {
        auto reload = _reloadData();
        co_await reload;
        break;
    }
    case reconectar: {
        auto reconnect = _reconnect();
        co_await reconnect;
        break;
    }
    case cerrarSesion: {
        auto flow = _logout();
        co_await flow;
        break;
    }
    }
}

QCoro::Task<> KioskoFeriaScreen::_logout() {
    QPointer self(this);
    auto question = ask(AppShell::logoutQuestion());
    const std::optional<bool> confirmed = co_await question;
    if (!confirmed.value_or(false))
        co_return;
    // The next operator starts with an empty cart; the drafts of fair tables stay.
    try {
        auto clear = DraftServiceFeria().clearDraft(draftId());
        co_await clear;
    } catch (const std::exception &error) {
        diagnostics::line(
            QStringLiteral("⚠️ No se pudo borrar el borrador del kiosko al cerrar "
                           "sesión: ") +
            errorText(error));
    }
    if (self && !_hasLeft())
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
