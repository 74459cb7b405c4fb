/*
 * Builds the screen that a menu entry names, as a new screen on the shell for each call, so every
 * tool opens fresh.
 */
#include "screens/tool_screens/tool_screens.h"

#include "screens/comandas_screen/comandas_screen.h"
#include "screens/reservations_calendar_screen/reservations_calendar_screen.h"
#include "screens/waiting_list_screen/waiting_list_screen.h"

Screen *toolScreenFor(AppShell &shell, ToolScreen screen) {
    switch (screen) {
    case ToolScreen::calendarioReservas:
        return new ReservationsCalendarScreen(shell);
    case ToolScreen::comandas:
        return new ComandasScreen(shell);
    case ToolScreen::listaEspera:
        return new WaitingListScreen(shell);
    }
    // Only an integer cast to ToolScreen outside its three named values gets here.
    Q_UNREACHABLE();
    return nullptr;
}
