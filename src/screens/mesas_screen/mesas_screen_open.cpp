// Opening a table: the delivery details, the pending draft, the reservation to activate and
// the alert to clear come before the table's own screen.

#include "app/app_shell.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/mesas_screen/delivery_info.h"
#include "screens/mesas_screen/floor_destinations.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
const QString continuar = QStringLiteral("continuar");
const QString limpiar = QStringLiteral("limpiar");

QVariantMap choiceOption(const QString &value, const QString &text, const QString &icon,
                         const QColor &color = {}) {
    QVariantMap option{{QStringLiteral("value"), value},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("icon"), icon}};
    if (color.isValid())
        option.insert(QStringLiteral("color"), color);
    return option;
}

QVariantMap draftChoice(const QString &mesapvn) {
    return {{QStringLiteral("title"), QStringLiteral("Pedido en progreso para ") + mesapvn},
            {QStringLiteral("options"),
             QVariantList{
                 choiceOption(continuar, QStringLiteral("Continuar Pedido"),
                              QStringLiteral("play_arrow")),
                 choiceOption(limpiar, QStringLiteral("Limpiar Pedido"),
                              QStringLiteral("cleaning_services"), palette::failure),
                 choiceOption(QString(), QStringLiteral("Cancelar"), QStringLiteral("close"))}}};
}

QVariantMap reservationQuestion(const MesaPv &mesa) {
    return {{QStringLiteral("title"), QStringLiteral("Confirmar Activación")},
            {QStringLiteral("message"),
             QStringLiteral("¿Deseas activar la reserva para %1 y ocupar la mesa?")
                 .arg(mesa.nombreCliente)},
            {QStringLiteral("cancelText"), QStringLiteral("No")},
            {QStringLiteral("confirmText"), QStringLiteral("Sí, Activar")}};
}

bool hasAlert(const MesaPv &mesa) {
    return mesa.isPendiente || mesa.isPreCuenta || mesa.alerta == 4 || mesa.alerta == 5;
}

QString field(const QVariantMap &answer, const char *key) {
    return answer.value(QLatin1String(key)).toString();
}
} // namespace

void MesasScreen::openMesa(int row) {
    const QList<MesaPv> &mesas = _getFilteredAndSortedMesas();
    if (row >= 0 && row < mesas.size())
        _navigateToMesa(mesas.at(row));
}

QCoro::Task<> MesasScreen::_navigateToMesa(MesaPv mesa) {
    QPointer self(this);
    const QString code = mesa.mesapvn;
    std::optional<QString> deliveryInfo;

    if ((mesa.isDelivery || mesa.isMesaAbierta) && !mesa.isOcupada) {
        if (_state().draftCustomerNames.contains(code)) {
            auto ask = _shell.dialogs()->ask(QStringLiteral("qrc:/Restaurante/ChoiceDialog.qml"),
                                             draftChoice(code));
            const QVariant answer = co_await ask;
            const QString choice = answer.toString();
            if (!self)
                co_return;
            if (choice == limpiar) {
                try {
                    auto clear = _draftService.clearDraft(code);
                    co_await clear;
                } catch (const std::exception &error) {
                    if (self)
                        _shell.notices()->show(Notice::failure(
                            QStringLiteral("Error al limpiar el pedido: ") + errorText(error)));
                    co_return;
                }
                if (!self)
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
            try {
                const QList<CartItem> emptyCart;
                auto save = _draftService.saveDraft(code, emptyCart, deliveryInfo);
                co_await save;
            } catch (const std::exception &error) {
                if (self)
                    _shell.notices()->show(Notice::failure(
                        QStringLiteral("Error al guardar el borrador: ") + errorText(error)));
                co_return;
            }
            if (!self)
                co_return;
            _reconnect();
        }
    }

    if (mesa.reserva == 2) {
        auto ask = _shell.dialogs()->ask(QStringLiteral("qrc:/Restaurante/ConfirmDialog.qml"),
                                         reservationQuestion(mesa));
        const QVariant answer = co_await ask;
        const bool activate = answer.toBool();
        if (!self || !activate)
            co_return;
        try {
            auto clear = _service->clearReservation(code);
            co_await clear;
            if (!self)
                co_return;
            _shell.notices()->show(
                Notice::success(QStringLiteral("Reserva activada para ") + code));
            auto reload = _reconnect();
            co_await reload;
        } catch (const std::exception &error) {
            if (self)
                _shell.notices()->show(Notice::failure(
                    QStringLiteral("Error al activar reserva: ") + errorText(error)));
        }
        co_return; // the table opens on the next tap
    }

    if (hasAlert(mesa)) {
        try {
            auto clear = _service->clearMesaAlert(code);
            co_await clear;
        } catch (const std::exception &error) {
            if (self)
                _shell.notices()->show(Notice::failure(
                    QStringLiteral("Error al actualizar la mesa: ") + errorText(error)));
            co_return;
        }
    }
    if (!self)
        co_return;
    auto opened = _shell.navigator()->push(mesaScreenFor(_shell, mesa, deliveryInfo));
    co_await opened;
    if (self)
        _reconnect();
}

QCoro::Task<std::optional<QString>> MesasScreen::_showDeliveryInfoDialog() {
    auto ask =
        _shell.dialogs()->ask(QStringLiteral("qrc:/Restaurante/Mesas/DeliveryInfoDialog.qml"));
    const QVariant answer = co_await ask;
    if (!answer.isValid())
        co_return std::nullopt;
    const QVariantMap fields = answer.toMap();
    co_return deliveryInfoText(field(fields, "nombre"), field(fields, "direccion"),
                               field(fields, "telefono"));
}
