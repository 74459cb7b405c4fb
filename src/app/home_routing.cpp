#include "app/home_routing.h"

#include "app/app_shell.h"
#include "core/preference_store.h"
#include "screens/kiosk_feria_screen/kiosko_feria_screen.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/mesas_screen.h"

Screen *homeScreenFor(AppShell &shell, const User &user)
{
    if (user.tipper == QLatin1String("8"))
        return new KioskoFeriaScreen(shell, user);
    return new MesasScreen(shell, user);
}

void logOut(AppShell &shell)
{
    PreferenceStore::instance().remove(QStringLiteral("user_rif"));
    shell.navigator()->replaceAll(new LoginScreen(shell));
}
