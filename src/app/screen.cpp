#include "app/screen.h"

#include "app/app_shell.h"

Screen::Screen(AppShell &shell)
    : QObject(&shell)
    , _shell(shell)
{
}
