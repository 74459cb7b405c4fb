#pragma once

#include "app/menu_entry.h"

// The kiosk's menu choices, in menu order.
enum class KioskoMenuAcciones {
    liberarQr,
    verMesasOcupadas,
    calendario,
    comandas,
    listaEspera,
    actualizar,
    reconectar,
    cerrarSesion,
};

const QList<MenuEntry> &kioskoMenuEntries();
