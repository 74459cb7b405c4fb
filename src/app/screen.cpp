#include "app/screen.h"

#include "app/app_shell.h"

Screen::Screen(AppShell &shell)
    : QObject(&shell)
    , _shell(shell) {}

void Screen::close(const QVariant &result) {
    if (_shell.navigator()->top() == this)
        _shell.navigator()->pop(result);
}
