#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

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

// One row of the menu: an entry, or a divider when it has no action.
struct MenuEntry {
    std::optional<MenuPrincipalAcciones> action;
    QString text;
    QString icon; // Material Icons ligature
    QColor color; // invalid: the menu's own colour
};

const QList<MenuEntry> &menuPrincipalEntries();

// The entries as the view reads them: maps with "action" (-1 for a divider), "text", "icon"
// and, for a coloured entry, "color".
QVariantList menuPrincipalForView();
