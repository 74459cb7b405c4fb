#include "screens/mesas_screen/floor_destinations.h"

#include "app/placeholder_screen.h"
#include "models/mesa_pv.h"

Screen *mesaScreenFor(AppShell &shell, const MesaPv &mesa,
                      const std::optional<QString> &deliveryInfo) {
    const QString &code = mesa.mesapvn;
    if (mesa.isFeria)
        return new PlaceholderScreen(shell, mesa.isOcupada
                                                ? QStringLiteral("Pedido - Mesa Feria ") + code
                                                : QStringLiteral("Mesa Feria ") + code);
    if (mesa.isOcupada)
        return new PlaceholderScreen(shell, QStringLiteral("Revisar Orden - Mesa ") + code);
    return new PlaceholderScreen(shell, QStringLiteral("Mesa ") + code,
                                 deliveryInfo.value_or(QString()));
}

Screen *menuScreenFor(AppShell &shell, MenuPrincipalAcciones action) {
    switch (action) {
    case MenuPrincipalAcciones::calendario:
        return new PlaceholderScreen(shell, QStringLiteral("Calendario de Reservas"));
    case MenuPrincipalAcciones::comandas:
        return new PlaceholderScreen(shell, QStringLiteral("Comandas"));
    case MenuPrincipalAcciones::listaEspera:
        return new PlaceholderScreen(shell, QStringLiteral("Lista de Espera"));
    default:
        return nullptr;
    }
}
