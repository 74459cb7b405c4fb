#include "app/home_routing.h"
#include "screens/mesas_screen/mesas_screen.h"

MesasScreen::MesasScreen(AppShell &shell, User user)
    : Screen(shell)
    , _currentUser(std::move(user))
{
}

void MesasScreen::logout()
{
    logOut(_shell);
}
