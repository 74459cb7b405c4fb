// The header's buttons and the main menu: the alert center, linking and releasing tables, the
// profile, the other screens, reloading and logging out.

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "screens/mesas_screen/alert_list_model.h"
#include "screens/mesas_screen/floor_destinations.h"
#include "screens/mesas_screen/floor_dialogs.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "screens/mesas_screen/profile_check.h"
#include "screens/tool_screens/tool_screens.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// Builds the profile dialog's request. "Sin Asignar" always heads the choices, and
// removeDuplicates keeps that first copy if the locations also contain it. A location the user has
// that is not among the choices is shown as "Sin Asignar": for example, dirper "Terraza" with
// locations ["Salon"] gives ubicacion "Sin Asignar".
ProfileRequest profileRequest(const User &user, const QStringList &ubicaciones) {
    const QString sinAsignar = QStringLiteral("Sin Asignar");
    QStringList choices{sinAsignar};
    choices.append(ubicaciones);
    choices.removeDuplicates();
    return {.current = {.nombre = user.nomper,
                        .telefono = user.telper,
                        .ubicacion = choices.contains(user.dirper) ? user.dirper : sinAsignar},
            .ubicaciones = choices};
}

// The screen of the entries "Calendario de Reservas", "Ver Comandas" and "Lista de Espera".
ToolScreen toolScreenOf(MenuPrincipalAcciones action) {
    // Every action other than calendario and comandas maps to listaEspera, so only the three
    // screen actions should reach this; _openMenuScreen gets only those from _onMenuAction.
    switch (action) {
    case MenuPrincipalAcciones::calendario:
        return ToolScreen::calendarioReservas;
    case MenuPrincipalAcciones::comandas:
        return ToolScreen::comandas;
    default:
        return ToolScreen::listaEspera;
    }
}
} // namespace

// When there are no visible alerts, a two-second notice is shown instead of an empty dialog.
// Otherwise the dialog gets the current tables as a snapshot, which it later uses to find the
// table an alert opens.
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
    _feriaTools.showFeriaNotificationCenter();
}

// The int comes from the view. Values below 0 or above cerrarSesion's value are dropped before the
// cast, so no out-of-range enum value reaches the dispatch.
void MesasScreen::chooseMenuAction(int action) {
    if (action >= 0 && action <= int(MenuPrincipalAcciones::cerrarSesion))
        _onMenuAction(MenuPrincipalAcciones(action));
}

// Each action runs its own flow, and this coroutine ends only when that flow ends. actualizar and
// reconectar both run the same reload.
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
        auto reload = _reloadAsked();
        co_await reload;
        break;
    }
    case liberarQr: {
        auto flow = _feriaTools.startLiberarQrFlow();
        co_await flow;
        break;
    }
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
    // The floor does not reload when these close.
    auto opened = _shell.navigator()->push(toolScreenFor(_shell, toolScreenOf(action)));
    co_await opened;
}

// Alert center

QCoro::Task<> MesasScreen::_showAlertCenterDialog(QList<AlertMessage> alerts, QList<MesaPv> mesas) {
    // self and the QPointers detect a screen, model or dialog deleted while an answer or a server
    // call is awaited. Every await is followed by a check before either is used.
    QPointer self(this);
    // The model is first owned by the screen, so it has a parent before the dialog exists. Once
    // reparented, deleting the dialog also deletes the model, which nulls this QPointer.
    QPointer<AlertListModel> model = new AlertListModel(std::move(alerts), this);
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(AlertCenterRequest{.alerts = model});
    model->setParent(dialog); // the dialog's own copy goes with it
    // Later polls update it while it is open.
    _alertCenter = model;
    // The full list of active alerts is recorded as it stood when the center opened, not only the
    // visible ones.
    _alertCenterAlerts = _state().activeAlerts;
    // Each pass handles one answer. The loop ends when the dialog is gone, when the screen is
    // deleted, or when an answer is not an AlertAction.
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<AlertAction> action = answerAs<AlertAction>(answer);
        if (!self || !dialog || !action)
            break;
        const QString code = action->mesapvn;
        // Opening a table closes the center first. The code is then looked up in the snapshot
        // taken when the center opened, not in the current state.
        if (action->openTable) {
            dialog->close();
            const auto found = std::find_if(mesas.cbegin(), mesas.cend(),
                                            [&code](const MesaPv &m) { return m.mesapvn == code; });
            // When the alert's table is not in the snapshot, nothing opens: the floor reloads and
            // the filter is reset to todas.
            if (found == mesas.cend()) {
                _reconnect();
                _publish({.currentFilter = MesaFilterStatus::todas});
                co_return;
            }
            auto open = _navigateToMesa(*found);
            co_await open;
            co_return;
        }
        // Any answer that does not open a table dismisses that table's alert on the server. On
        // failure the row stays and the loop waits for the next answer.
        auto clear =
            attempt(_service->clearMesaAlert(code), QStringLiteral("Error al descartar: "));
        const bool cleared = co_await clear;
        // The model is checked as well as the screen, because closing the dialog during the call
        // deletes it.
        if (!self || !model)
            break;
        if (!cleared)
            continue;
        model->removeMesa(code);
        // Removing the last row ends the loop, and the code after the loop closes the dialog.
        if (model->rowCount() == 0)
            break;
    }
    // On every other way out of the loop, a dialog that still exists is closed here.
    if (dialog)
        dialog->close();
}

// Linking free tables

QCoro::Task<> MesasScreen::_startLinkEmptyTablesFlow() {
    // Linking needs a main table plus at least one other, hence the minimum of two candidates.
    const QList<TableOption> candidates = tableOptions(linkCandidates(_state().allMesas));
    if (candidates.size() < 2) {
        _shell.notices()->show(Notice::warning(
            QStringLiteral("Necesitas al menos dos mesas libres disponibles para enlazar.")));
        co_return;
    }
    auto pickMain = _showSelectMainLinkTableDialog(candidates);
    const QString mainCode = co_await pickMain;
    // An empty code means the first step was cancelled.
    if (mainCode.isEmpty())
        co_return;
    QList<TableOption> others = candidates;
    others.removeIf([&](const TableOption &table) { return table.code == mainCode; });
    // This can be empty only when every candidate carries the main table's code, since there were
    // at least two.
    if (others.isEmpty()) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("No hay otras mesas libres disponibles para enlazar.")));
        co_return;
    }
    auto pickOthers = _showSelectSecondaryLinkTablesDialog(mainCode, others);
    const QStringList checked = co_await pickOthers;
    // An empty list means the second step was cancelled or nothing was checked; no link is sent.
    if (checked.isEmpty())
        co_return;
    // Taken before the server call, because the screen may be deleted while the link is awaited.
    QPointer self(this);
    auto link = attempt(_service->linkEmptyTables(mainCode, checked),
                        QStringLiteral("Error al enlazar mesas: "));
    if (!co_await link) {
        // Refused because the floor was out of date: show what the tables are now.
        if (self)
            _reconnect();
        co_return;
    }
    // After a link, the floor reloads so the linked tables drop out of view. The reload is started
    // but not awaited.
    _shell.notices()->show(Notice::success(QStringLiteral("Mesas enlazadas correctamente.")));
    _reconnect();
}

// A cancelled pick yields an empty code, which the calling flow treats as "stop".
QCoro::Task<QString> MesasScreen::_showSelectMainLinkTableDialog(QList<TableOption> tables) {
    auto pick = ask(SelectTableRequest{
        .title = QStringLiteral("Enlazar Mesas Libres - Paso 1"),
        .message = QStringLiteral("Selecciona la MESA PRINCIPAL LIBRE (la que quedará visible):"),
        .tables = tables});
    const std::optional<QString> code = co_await pick;
    co_return code.value_or(QString());
}

// A cancelled pick yields an empty list, which the calling flow treats as "stop".
QCoro::Task<QStringList>
MesasScreen::_showSelectSecondaryLinkTablesDialog(QString mainCode, QList<TableOption> tables) {
    auto pick = ask(SelectTablesRequest{
        .title = QStringLiteral("Enlazar a %1 - Paso 2").arg(mainCode),
        .message = QStringLiteral("Selecciona las mesas a ENLAZAR (desaparecerán temporalmente):"),
        .tables = tables});
    const std::optional<QStringList> checked = co_await pick;
    co_return checked.value_or(QStringList());
}

// Releasing linked tables

QCoro::Task<> MesasScreen::_startReleaseLinkedTablesFlow() {
    // Only the keys of this map, the main tables' codes, are used here.
    const QHash<QString, QStringList> mains = linkedTablesByMain(_state().allMesas);
    if (mains.isEmpty()) {
        _shell.notices()->show(Notice::warning(
            QStringLiteral("No hay mesas enlazadas (ni libres ni ocupadas) para liberar.")));
        co_return;
    }
    // The main tables are gathered by walking allMesas rather than the hash, so the picker lists
    // them in floor order; QHash iteration order is unspecified.
    QList<MesaPv> mainTables;
    for (const MesaPv &mesa : _state().allMesas)
        if (mains.contains(mesa.mesapvn))
            mainTables.append(mesa);
    auto pick = _showSelectMainReleaseTableDialog(tableOptions(mainTables));
    const QString code = co_await pick;
    if (code.isEmpty())
        co_return;
    auto release =
        attempt(_service->releaseMergedTables(code), QStringLiteral("Error al liberar mesas: "));
    // No value means the call failed. Zero means the server found nothing to release, which gives
    // the warning below instead of the success notice.
    const std::optional<int> released = co_await release;
    if (!released)
        co_return;
    // Another device may have released the group meanwhile: the floor was out of date.
    _shell.notices()->show(
        *released > 0
            ? Notice::success(QStringLiteral("Mesas liberadas correctamente."))
            : Notice::warning(
                  QStringLiteral("La mesa %1 ya no tenía mesas enlazadas; se actualizó el plano.")
                      .arg(code)));
    // The floor reloads after either notice.
    _reconnect();
}

QCoro::Task<QString> MesasScreen::_showSelectMainReleaseTableDialog(QList<TableOption> tables) {
    auto pick = ask(SelectTableRequest{
        .title = QStringLiteral("Liberar Mesas Enlazadas"),
        .message = QStringLiteral("Selecciona la mesa principal que deseas liberar (esto "
                                  "reactivará todas las mesas ocultas asociadas a ella):"),
        .tables = tables,
        .icon = QStringLiteral("link")});
    const std::optional<QString> code = co_await pick;
    co_return code.value_or(QString());
}

// Profile and logout

QCoro::Task<> MesasScreen::_showProfileDialog() {
    // Unlike the alert center, a rejected or failed save keeps the dialog open, so the user can
    // correct what was typed.
    QPointer self(this);
    QPointer<DialogRequest> dialog =
        _shell.dialogs()->open(profileRequest(_currentUser, _state().allUbicaciones));
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<ProfileAnswer> fields = answerAs<ProfileAnswer>(answer);
        if (!self || !dialog || !fields)
            break;
        // Name and phone are trimmed before checking and saving, because profileProblem expects
        // trimmed fields. The location is kept exactly as chosen.
        const ProfileAnswer typed{.nombre = fields->nombre.trimmed(),
                                  .telefono = fields->telefono.trimmed(),
                                  .ubicacion = fields->ubicacion};
        if (const QString problem = profileProblem(typed); !problem.isEmpty()) {
            _shell.notices()->show(Notice::warning(problem));
            continue; // the dialog stays open with what was typed
        }
        // Changes go into a copy, so _currentUser is replaced only after the server accepts the
        // save.
        User updated = _currentUser;
        updated.nomper = typed.nombre;
        updated.dirper = typed.ubicacion;
        updated.telper = typed.telefono;
        auto update = attempt(_service->updatePersonalData(updated.codper, updated.dirper,
                                                           updated.nomper, updated.telper),
                              QStringLiteral("Error al actualizar: "));
        const bool saved = co_await update;
        // If the screen was deleted during the save, the coroutine returns without touching the
        // dialog or the user.
        if (!self)
            co_return;
        if (!saved)
            continue; // the dialog stays open with what was typed
        // The dialog may have been closed while the save was awaited.
        if (dialog)
            dialog->close();
        _shell.notices()->show(
            Notice::success(QStringLiteral("Perfil actualizado correctamente.")));
        _currentUser = updated;
        // Tells the view to re-read the title now that the user's data changed.
        emit titleChanged();
        co_return;
    }
    if (dialog)
        dialog->close();
}

// A dismissed question counts as "no", so only an explicit yes logs out.
QCoro::Task<> MesasScreen::_logout() {
    auto question = ask(AppShell::logoutQuestion());
    const std::optional<bool> confirmed = co_await question;
    if (confirmed.value_or(false))
        _shell.logOut();
}
