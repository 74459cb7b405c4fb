#pragma once

#include "screens/mesas_screen/menu_principal.h"

#include <optional>

class AppShell;
class Screen;
struct MesaPv;
struct User;

// The screens the floor opens. A screen not built yet is a placeholder page with the title the
// screen will carry.

// A table's screen for `user`: the catalogue of a free table (given the delivery data of a
// delivery table), the order of an occupied one; a fair table's fair screens instead.
Screen *mesaScreenFor(AppShell &shell, const MesaPv &mesa, const User &user,
                      const std::optional<QString> &deliveryInfo);

// The screen of the menu entries "Calendario de Reservas", "Ver Comandas" and "Lista de
// Espera"; null for any other entry.
Screen *menuScreenFor(AppShell &shell, MenuPrincipalAcciones action);
