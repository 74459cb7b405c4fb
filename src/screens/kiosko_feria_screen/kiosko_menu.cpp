/*
 * Holds the kiosk's menu as one list built on the first call and handed out by reference
 * afterwards; its entries follow the order of KioskoMenuAcciones, with dividers between groups.
 */
#include "screens/kiosko_feria_screen/kiosko_menu.h"

#include "app/theme.h"

const QList<MenuEntry> &kioskoMenuEntries() {
    using enum KioskoMenuAcciones;
    const MenuEntry divider = MenuEntry::divider();
    // The list is static, so the entries and their colours are fixed after the first call; the
    // divider is a local value copied into the list three times.
    static const QList<MenuEntry> entries{
        MenuEntry::of(liberarQr, "Liberar QR de Mesa", "qr_code_scanner", palette::blueAccent),
        MenuEntry::of(verMesasOcupadas, "Liberar Mesas Ocupadas", "table_restaurant"),
        divider,
        MenuEntry::of(calendario, "Calendario de Reservas", "calendar_month"),
        MenuEntry::of(comandas, "Ver Comandas", "kitchen"),
        MenuEntry::of(listaEspera, "Lista de Espera", "groups"),
        divider,
        MenuEntry::of(actualizar, "Actualizar Productos", "refresh"),
        MenuEntry::of(reconectar, "Reconectar al Servidor", "sync_problem"),
        divider,
        MenuEntry::of(cerrarSesion, "Cerrar Sesión", "logout", palette::failure),
    };
    return entries;
}
