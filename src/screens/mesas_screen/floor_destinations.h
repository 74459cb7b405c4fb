#pragma once

#include <QString>
#include <optional>

class AppShell;
class Screen;
struct MesaPv;
struct User;

// The screen the floor opens for a table, for `user`: the catalogue of a free table (given the
// delivery data of a delivery table), the order of an occupied one; a fair table's fair screens
// instead.
Screen *mesaScreenFor(AppShell &shell, const MesaPv &mesa, const User &user,
                      const std::optional<QString> &deliveryInfo);
