/*
 * Builds the routes: home opens the fair kiosk when the user's tipper is exactly "8" and the table
 * floor otherwise; login makes a new LoginScreen on each call.
 */
#include "app/home_routing.h"

#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/mesas_screen.h"

Routes homeRouting() {
    return {
        .home = [](AppShell &shell, const User &user) -> Screen * {
            if (user.tipper == QLatin1String("8"))
                return new KioskoFeriaScreen(shell, user);
            return new MesasScreen(shell, user);
        },
        .login = [](AppShell &shell) -> Screen * { return new LoginScreen(shell); },
    };
}
