#pragma once

class AppShell;
class Screen;

// The screens every home screen (the floor, the kiosk) offers in its menu. They take no
// arguments and open on top of the screen that asked for them.
enum class ToolScreen {
    calendarioReservas,
    comandas,
    listaEspera,
};

Screen *toolScreenFor(AppShell &shell, ToolScreen screen);
