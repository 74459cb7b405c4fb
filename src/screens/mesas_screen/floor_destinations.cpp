/*
 * Picks and builds the screen the floor opens for a table. Fair tables are checked first, then
 * occupied ones; a free ordinary table gets the catalogue.
 */
#include "screens/mesas_screen/floor_destinations.h"

#include "models/mesa_pv.h"
#include "screens/order_feria_screen/order_feria_screen.h"
#include "screens/order_screen/order_screen.h"
#include "screens/products_feria_screen/products_feria_screen.h"
#include "screens/products_screen/products_screen.h"

// Returns a newly allocated screen to the caller. An occupied fair table gets its order by code
// alone, and a free one gets the catalogue for the user.
Screen *mesaScreenFor(AppShell &shell, const MesaPv &mesa, const User &user,
                      const std::optional<QString> &deliveryInfo) {
    const QString &code = mesa.mesapvn;
    if (mesa.isFeria && mesa.isOcupada)
        return new OrderFeriaScreen(shell, code);
    if (mesa.isFeria)
        return new ProductsFeriaScreen(shell, code, user);
    if (mesa.isOcupada)
        return new OrderScreen(shell, {.mesapvn = code,
                                       .user = user,
                                       .isMesaAbierta = mesa.isMesaAbierta,
                                       .isFantasma = mesa.isFantasma});
    // Only this case uses the delivery data, and it starts a new order.
    return new ProductsScreen(
        shell, {.mesapvn = code, .user = user, .deliveryInfo = deliveryInfo, .newOrder = true});
}
