/*
 * Holds the floor's main menu as one list built on the first call and returned by reference
 * afterwards. Its entries follow the order of MenuPrincipalAcciones, with dividers between the
 * groups.
 */
#include "screens/mesas_screen/menu_principal.h"

#include "app/theme.h"

const QList<MenuEntry> &menuPrincipalEntries() {
    using enum MenuPrincipalAcciones;
    const MenuEntry divider = MenuEntry::divider();
    // The list is static and built once; the local divider is copied into it four times. Only
    // "Liberar QR" and "Cerrar Sesión" get their own colour.
    static const QList<MenuEntry> entries{
        MenuEntry::of(enlazarMesas, "Enlazar Mesas Libres", "link"),
        MenuEntry::of(liberarMesas, "Liberar Mesas Enlazadas", "link_off"),
        divider,
        MenuEntry::of(calendario, "Calendario de Reservas", "calendar_month"),
        MenuEntry::of(comandas, "Ver Comandas", "kitchen"),
        MenuEntry::of(listaEspera, "Lista de Espera", "groups"),
        divider,
        MenuEntry::of(actualizar, "Actualizar Mesas", "refresh"),
        MenuEntry::of(reconectar, "Reconectar al Servidor", "sync_problem"),
        divider,
        MenuEntry::of(liberarQr, "Liberar QR de Mesa", "qr_code_scanner", palette::blueAccent),
        MenuEntry::of(editarPerfil, "Mi Perfil", "person_outline"),
        divider,
        MenuEntry::of(cerrarSesion, "Cerrar Sesión", "logout", palette::failure),
    };
    return entries;
}
