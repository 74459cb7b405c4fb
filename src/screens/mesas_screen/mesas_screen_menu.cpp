// The header's buttons and the main menu: the alert center, linking and releasing tables, the
// profile, the other screens, reloading and logging out.

#include "app/app_shell.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/mesas_screen/alert_list_model.h"
#include "screens/mesas_screen/floor_destinations.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
const QString irAMesa = QStringLiteral("irAMesa");
const QString sinAsignar = QStringLiteral("Sin Asignar");

QString field(const QVariantMap &answer, const char *key) {
    return answer.value(QLatin1String(key)).toString();
}

QStringList codesOf(const QList<MesaPv> &mesas) {
    QStringList codes;
    for (const MesaPv &mesa : mesas)
        codes.append(mesa.mesapvn);
    codes.removeDuplicates();
    return codes;
}

QVariantMap selectionDialog(const QString &title, const QString &message, const QStringList &codes,
                            const QString &icon = {}) {
    return {{QStringLiteral("title"), title},
            {QStringLiteral("message"), message},
            {QStringLiteral("items"), codes},
            {QStringLiteral("icon"), icon}};
}

QVariantMap profileDialog(const User &user, const QStringList &ubicaciones) {
    QStringList choices{sinAsignar};
    choices.append(ubicaciones);
    choices.removeDuplicates();
    return {
        {QStringLiteral("nombre"), user.nomper},
        {QStringLiteral("telefono"), user.telper},
        {QStringLiteral("ubicaciones"), choices},
        {QStringLiteral("ubicacion"), choices.contains(user.dirper) ? user.dirper : sinAsignar}};
}

QVariantMap alertCenterDialog(QObject *alerts) {
    return {{QStringLiteral("alerts"), QVariant::fromValue(alerts)}};
}

QVariantMap logoutQuestion() {
    return {{QStringLiteral("title"), QStringLiteral("Cerrar Sesión")},
            {QStringLiteral("message"),
             QStringLiteral("¿Estás seguro de que deseas cerrar la sesión?")},
            {QStringLiteral("cancelText"), QStringLiteral("Cancelar")},
            {QStringLiteral("confirmText"), QStringLiteral("Sí, Cerrar Sesión")},
            {QStringLiteral("confirmColor"), palette::failure}};
}
} // namespace

void MesasScreen::showAlerts() {
    QList<AlertMessage> alerts = visibleAlerts(_state());
    if (alerts.isEmpty()) {
        Notice notice =
            Notice::information(QStringLiteral("No hay alertas pendientes para esta ubicación"));
        notice.duration = std::chrono::seconds(2);
        _shell.notices()->show(std::move(notice));
        return;
    }
    _showAlertCenterDialog(std::move(alerts), _state().allMesas);
}

void MesasScreen::notifyFeriaClients() {
    _showNotYetAvailable(QStringLiteral("Notificar Clientes de Feria"));
}

void MesasScreen::chooseMenuAction(int action) {
    if (action >= 0 && action <= int(MenuPrincipalAcciones::cerrarSesion))
        _onMenuAction(MenuPrincipalAcciones(action));
}

void MesasScreen::_showNotYetAvailable(const QString &what) {
    _shell.notices()->show(
        Notice::information(QStringLiteral("«%1» estará disponible próximamente.").arg(what)));
}

QCoro::Task<> MesasScreen::_onMenuAction(MenuPrincipalAcciones action) {
    using enum MenuPrincipalAcciones;
    switch (action) {
    case enlazarMesas: {
        auto flow = _startLinkEmptyTablesFlow();
        co_await flow;
        break;
    }
    case liberarMesas: {
        auto flow = _startReleaseLinkedTablesFlow();
        co_await flow;
        break;
    }
    case calendario:
    case comandas:
    case listaEspera: {
        auto flow = _openMenuScreen(action);
        co_await flow;
        break;
    }
    case actualizar:
    case reconectar: {
        auto reload = _reconnect();
        co_await reload;
        break;
    }
    case liberarQr:
        _showNotYetAvailable(QStringLiteral("Liberar QR de Mesa"));
        break;
    case editarPerfil: {
        auto flow = _showProfileDialog();
        co_await flow;
        break;
    }
    case cerrarSesion: {
        auto flow = _logout();
        co_await flow;
        break;
    }
    }
}

QCoro::Task<> MesasScreen::_openMenuScreen(MenuPrincipalAcciones action) {
    // These screens take no arguments, and the floor does not reload when they close.
    auto opened = _shell.navigator()->push(menuScreenFor(_shell, action));
    co_await opened;
}

// Alert center

QCoro::Task<> MesasScreen::_showAlertCenterDialog(QList<AlertMessage> alerts, QList<MesaPv> mesas) {
    QPointer self(this);
    QPointer<AlertListModel> model = new AlertListModel(std::move(alerts), this);
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(
        QStringLiteral("qrc:/Restaurante/Mesas/AlertCenterDialog.qml"), alertCenterDialog(model));
    model->setParent(dialog); // the dialog's own copy goes with it
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        if (!self || !dialog || !answer.isValid())
            break;
        const QVariantMap choice = answer.toMap();
        const QString code = field(choice, "mesapvn");
        if (field(choice, "action") == irAMesa) {
            dialog->close();
            const auto found = std::find_if(mesas.cbegin(), mesas.cend(),
                                            [&code](const MesaPv &m) { return m.mesapvn == code; });
            if (found == mesas.cend()) {
                _reconnect();
                _publish({.currentFilter = MesaFilterStatus::todas});
                co_return;
            }
            auto open = _navigateToMesa(*found);
            co_await open;
            co_return;
        }
        try {
            auto clear = _service->clearMesaAlert(code);
            co_await clear;
        } catch (const std::exception &error) {
            if (self)
                _shell.notices()->show(
                    Notice::failure(QStringLiteral("Error al descartar: ") + errorText(error)));
            continue;
        }
        if (!self || !model)
            break;
        model->removeMesa(code);
        if (model->rowCount() == 0)
            break;
    }
    if (dialog)
        dialog->close();
}

// Linking free tables

QCoro::Task<> MesasScreen::_startLinkEmptyTablesFlow() {
    QPointer self(this);
    const QStringList codes = codesOf(linkCandidates(_state().allMesas));
    if (codes.size() < 2) {
        _shell.notices()->show(Notice::warning(
            QStringLiteral("Necesitas al menos dos mesas libres disponibles para enlazar.")));
        co_return;
    }
    auto pickMain = _showSelectMainLinkTableDialog(codes);
    const QString mainCode = co_await pickMain;
    if (!self || mainCode.isEmpty())
        co_return;
    QStringList others = codes;
    others.removeAll(mainCode);
    if (others.isEmpty()) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("No hay otras mesas libres disponibles para enlazar.")));
        co_return;
    }
    auto pickOthers = _showSelectSecondaryLinkTablesDialog(mainCode, others);
    const QStringList checked = co_await pickOthers;
    if (!self || checked.isEmpty())
        co_return;
    try {
        auto link = _service->linkEmptyTables(mainCode, checked);
        co_await link;
    } catch (const std::exception &error) {
        if (self)
            _shell.notices()->show(
                Notice::failure(QStringLiteral("Error al enlazar mesas: ") + errorText(error)));
        co_return;
    }
    if (!self)
        co_return;
    _shell.notices()->show(Notice::success(QStringLiteral("Mesas enlazadas correctamente.")));
    _reconnect();
}

QCoro::Task<QString> MesasScreen::_showSelectMainLinkTableDialog(QStringList codes) {
    auto ask = _shell.dialogs()->ask(
        QStringLiteral("qrc:/Restaurante/Mesas/SelectTableDialog.qml"),
        selectionDialog(QStringLiteral("Enlazar Mesas Libres - Paso 1"),
                        QStringLiteral("Selecciona la MESA PRINCIPAL LIBRE (la que quedará "
                                       "visible):"),
                        codes));
    const QVariant answer = co_await ask;
    co_return answer.toString();
}

QCoro::Task<QStringList> MesasScreen::_showSelectSecondaryLinkTablesDialog(QString mainCode,
                                                                           QStringList codes) {
    auto ask = _shell.dialogs()->ask(
        QStringLiteral("qrc:/Restaurante/Mesas/SelectTablesDialog.qml"),
        selectionDialog(QStringLiteral("Enlazar a %1 - Paso 2").arg(mainCode),
                        QStringLiteral("Selecciona las mesas a ENLAZAR (desaparecerán "
                                       "temporalmente):"),
                        codes));
    const QVariant answer = co_await ask;
    co_return answer.toStringList();
}

// Releasing linked tables

QCoro::Task<> MesasScreen::_startReleaseLinkedTablesFlow() {
    QPointer self(this);
    const QSet<QString> mains = linkedMainCodes(_state().allMesas);
    if (mains.isEmpty()) {
        _shell.notices()->show(Notice::warning(
            QStringLiteral("No hay mesas enlazadas (ni libres ni ocupadas) para liberar.")));
        co_return;
    }
    QList<MesaPv> mainTables;
    for (const MesaPv &mesa : _state().allMesas)
        if (mains.contains(mesa.mesapvn))
            mainTables.append(mesa);
    auto pick = _showSelectMainReleaseTableDialog(codesOf(mainTables));
    const QString code = co_await pick;
    if (!self || code.isEmpty())
        co_return;
    try {
        auto release = _service->releaseMergedTables(code);
        co_await release;
    } catch (const std::exception &error) {
        if (self)
            _shell.notices()->show(
                Notice::failure(QStringLiteral("Error al liberar mesas: ") + errorText(error)));
        co_return;
    }
    if (!self)
        co_return;
    _shell.notices()->show(Notice::success(QStringLiteral("Mesas liberadas correctamente.")));
    _reconnect();
}

QCoro::Task<QString> MesasScreen::_showSelectMainReleaseTableDialog(QStringList codes) {
    auto ask = _shell.dialogs()->ask(
        QStringLiteral("qrc:/Restaurante/Mesas/SelectTableDialog.qml"),
        selectionDialog(QStringLiteral("Liberar Mesas Enlazadas"),
                        QStringLiteral("Selecciona la mesa principal que deseas liberar (esto "
                                       "reactivará todas las mesas ocultas asociadas a ella):"),
                        codes, QStringLiteral("link")));
    const QVariant answer = co_await ask;
    co_return answer.toString();
}

// Profile and logout

QCoro::Task<> MesasScreen::_showProfileDialog() {
    QPointer self(this);
    QPointer<DialogRequest> dialog =
        _shell.dialogs()->open(QStringLiteral("qrc:/Restaurante/Mesas/ProfileDialog.qml"),
                               profileDialog(_currentUser, _state().allUbicaciones));
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        if (!self || !dialog || !answer.isValid())
            break;
        const QVariantMap fields = answer.toMap();
        User updated = _currentUser;
        updated.nomper = field(fields, "nombre").trimmed();
        updated.dirper = field(fields, "ubicacion");
        updated.telper = field(fields, "telefono").trimmed();
        try {
            auto update = _service->updatePersonalData(updated.codper, updated.dirper,
                                                       updated.nomper, updated.telper);
            co_await update;
        } catch (const std::exception &error) {
            if (self)
                _shell.notices()->show(
                    Notice::failure(QStringLiteral("Error al actualizar: ") + errorText(error)));
            continue; // the dialog stays open with what was typed
        }
        if (!self)
            co_return;
        if (dialog)
            dialog->close();
        _shell.notices()->show(
            Notice::success(QStringLiteral("Perfil actualizado correctamente.")));
        _currentUser = updated;
        emit titleChanged();
        co_return;
    }
    if (dialog)
        dialog->close();
}

QCoro::Task<> MesasScreen::_logout() {
    QPointer self(this);
    auto ask = _shell.dialogs()->ask(QStringLiteral("qrc:/Restaurante/ConfirmDialog.qml"),
                                     logoutQuestion());
    const QVariant answer = co_await ask;
    if (self && answer.toBool())
        _shell.logOut();
}
