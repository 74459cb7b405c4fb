/*
 * Builds the kiosk fair screen for its user and passes logout to the shared logOut routine.
 */
#include "app/home_routing.h"
#include "screens/kiosk_feria_screen/kiosko_feria_screen.h"

KioskoFeriaScreen::KioskoFeriaScreen(AppShell &shell, User user)
    : Screen(shell)
    , _currentUser(std::move(user))
{
}

void KioskoFeriaScreen::logout()
{
    logOut(_shell);
}
