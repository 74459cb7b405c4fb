#include "app/home_routing.h"

#include "screens/kiosk_feria_screen/kiosko_feria_screen.h"
#include "screens/mesas_screen/mesas_screen.h"

Screen *homeScreenFor(AppShell &shell, const User &user)
{
    if (user.tipper == QLatin1String("8"))
        return new KioskoFeriaScreen(shell, user);
    return new MesasScreen(shell, user);
}
