// Opening a table: the delivery details, the pending draft, the reservation to activate and
// the alert to clear come before the table's own screen.

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/mesas_screen/delivery_info.h"
#include "screens/mesas_screen/floor_destinations.h"
#include "screens/mesas_screen/floor_dialogs.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// The answer values of the draft choice. The Cancelar option has no value, so any answer other
// than these two cancels the opening.
const QString continuar = QStringLiteral("continuar");
const QString limpiar = QStringLiteral("limpiar");

ChoiceRequest draftChoice(const QString &mesapvn) {
    return {.title = QStringLiteral("Pedido en progreso para ") + mesapvn,
            .options = {{.value = continuar,
                         .text = QStringLiteral("Continuar Pedido"),
                         .icon = QStringLiteral("play_arrow")},
                        {.value = limpiar,
                         .text = QStringLiteral("Limpiar Pedido"),
                         .icon = QStringLiteral("cleaning_services"),
                         .color = palette::failure},
                        {.text = QStringLiteral("Cancelar"), .icon = QStringLiteral("close")}}};
}

// The question names the reservation's customer; the table is occupied only after an explicit yes.
ConfirmRequest reservationQuestion(const MesaPv &mesa) {
    return {.title = QStringLiteral("Confirmar Activación"),
            .message = QStringLiteral("¿Deseas activar la reserva para %1 y ocupar la mesa?")
                           .arg(mesa.nombreCliente),
            .cancelText = QStringLiteral("No"),
            .confirmText = QStringLiteral("Sí, Activar")};
}

// A free fair table "being occupied" is another device's sale, not an alert to clear: the fair
// catalogue's own claim of the table decides who sells on it.
bool hasAlert(const MesaPv &mesa) {
    // Example: a free fair table with alerta 4 counts as claimed, so it has an alert only if it is
    // pendiente or in pre-cuenta. The same table while occupied counts alerta 4 as an alert.
    // Alerta 5 always counts.
    const bool claimedForASale = mesa.isFeria && !mesa.isOcupada && mesa.alerta == 4;
    return mesa.isPendiente || mesa.isPreCuenta || (mesa.alerta == 4 && !claimedForASale) ||
           mesa.alerta == 5;
}
} // namespace

// The row indexes the filtered and sorted list the view shows. Rows outside that list are ignored.
void MesasScreen::openMesa(int row) {
    const QList<MesaPv> &mesas = _getFilteredAndSortedMesas();
    if (row >= 0 && row < mesas.size())
        _navigateToMesa(mesas.at(row));
}

QCoro::Task<> MesasScreen::_navigateToMesa(MesaPv mesa) {
    QPointer self(this);
    const QString code = mesa.mesapvn;
    std::optional<QString> deliveryInfo;

    // Only free delivery tables and free open tables go through the draft step. An open table with
    // no draft is not asked anything.
    if ((mesa.isDelivery || mesa.isMesaAbierta) && !mesa.isOcupada) {
        if (_state().draftCustomerNames.contains(code)) {
            auto choose = ask(draftChoice(code));
            const std::optional<QString> choice = co_await choose;
            // Clearing a draft does not open the table: after a successful clear the floor reloads
            // and the flow ends.
            if (choice == limpiar) {
                auto clear = attempt(_draftService.clearDraft(code),
                                     QStringLiteral("Error al limpiar el pedido: "));
                if (!co_await clear)
                    co_return;
                _shell.notices()->show(
                    Notice::information(QStringLiteral("Pedido limpiado para ") + code));
                _reconnect();
                co_return;
            }
            if (choice != continuar)
                co_return;
        } else if (mesa.isDelivery) {
            auto dialog = _showDeliveryInfoDialog();
            deliveryInfo = co_await dialog;
            if (!self || !deliveryInfo)
                co_return;
            const QList<CartItem> emptyCart;
            auto save = attempt(_draftService.saveDraft(code, emptyCart, deliveryInfo),
                                QStringLiteral("Error al guardar el borrador: "));
            if (!co_await save)
                co_return;
            _reconnect();
        }
    }

    // A table with reserva 2 is only activated here. Its reservation is cleared and the reload is
    // awaited, so the next tap sees the occupied table.
    if (mesa.reserva == 2) {
        auto question = ask(reservationQuestion(mesa));
        const std::optional<bool> activate = co_await question;
        if (!activate.value_or(false))
            co_return;
        auto clear =
            attempt(_service->clearReservation(code), QStringLiteral("Error al activar reserva: "));
        if (!co_await clear)
            co_return;
        _shell.notices()->show(Notice::success(QStringLiteral("Reserva activada para ") + code));
        auto reload = _reconnect();
        co_await reload;
        co_return; // the table opens on the next tap
    }

    // The alert is cleared before the table's screen opens. If the clear fails, the table does not
    // open.
    if (hasAlert(mesa)) {
        auto clear = attempt(_service->clearMesaAlert(code),
                             QStringLiteral("Error al actualizar la mesa: "));
        if (!co_await clear)
            co_return;
    }
    // Once the table's screen has been pushed and awaited, the floor reloads if this screen still
    // exists.
    auto opened = _shell.navigator()->push(mesaScreenFor(_shell, mesa, _currentUser, deliveryInfo));
    co_await opened;
    if (self)
        _reconnect();
}

// Returns no value when the dialog is cancelled. Otherwise it returns the three fields combined
// into one text by deliveryInfoText.
QCoro::Task<std::optional<QString>> MesasScreen::_showDeliveryInfoDialog() {
    auto asked = ask(DeliveryInfoRequest{});
    const std::optional<DeliveryInfoAnswer> fields = co_await asked;
    if (!fields)
        co_return std::nullopt;
    co_return deliveryInfoText(fields->nombre, fields->direccion, fields->telefono);
}
