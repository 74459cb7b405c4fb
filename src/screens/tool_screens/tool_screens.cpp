#include "screens/tool_screens/tool_screens.h"

#include "app/placeholder_screen.h"
#include "screens/comandas_screen/comandas_screen.h"

Screen *toolScreenFor(AppShell &shell, ToolScreen screen) {
    switch (screen) {
    case ToolScreen::calendarioReservas:
        return new PlaceholderScreen(shell, QStringLiteral("Calendario de Reservas"));
    case ToolScreen::comandas:
        return new ComandasScreen(shell);
    case ToolScreen::listaEspera:
        return new PlaceholderScreen(shell, QStringLiteral("Lista de Espera"));
    }
    Q_UNREACHABLE();
    return nullptr;
}
