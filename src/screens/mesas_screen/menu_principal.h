#pragma once

#include "app/menu_entry.h"

// The floor's main menu choices, in menu order.
enum class MenuPrincipalAcciones {
    enlazarMesas,
    liberarMesas,
    calendario,
    comandas,
    listaEspera,
    actualizar,
    reconectar,
    liberarQr,
    editarPerfil,
    cerrarSesion,
};

const QList<MenuEntry> &menuPrincipalEntries();
