#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"

#include "app/app_shell.h"

KioskoFeriaScreen::KioskoFeriaScreen(AppShell &shell, User user)
    : Screen(shell)
    , _currentUser(std::move(user)) {}

void KioskoFeriaScreen::logout() {
    _shell.logOut();
}
