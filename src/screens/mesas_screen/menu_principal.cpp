#include "screens/mesas_screen/menu_principal.h"

#include "app/theme.h"

namespace {
MenuEntry entry(MenuPrincipalAcciones action, const char *text, const char *icon,
                QColor color = {}) {
    return {action, QString::fromUtf8(text), QString::fromLatin1(icon), color};
}
} // namespace

const QList<MenuEntry> &menuPrincipalEntries() {
    using enum MenuPrincipalAcciones;
    static const MenuEntry divider;
    static const QList<MenuEntry> entries{
        entry(enlazarMesas, "Enlazar Mesas Libres", "link"),
        entry(liberarMesas, "Liberar Mesas Enlazadas", "link_off"),
        divider,
        entry(calendario, "Calendario de Reservas", "calendar_month"),
        entry(comandas, "Ver Comandas", "kitchen"),
        entry(listaEspera, "Lista de Espera", "groups"),
        divider,
        entry(actualizar, "Actualizar Mesas", "refresh"),
        entry(reconectar, "Reconectar al Servidor", "sync_problem"),
        divider,
        entry(liberarQr, "Liberar QR de Mesa", "qr_code_scanner", palette::blueAccent),
        entry(editarPerfil, "Mi Perfil", "person_outline"),
        divider,
        entry(cerrarSesion, "Cerrar Sesión", "logout", palette::failure),
    };
    return entries;
}
