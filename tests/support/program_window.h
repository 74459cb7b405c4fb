#pragma once

#include "app/main_window.h"
#include "app/restaurant_app.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The program's window over a test's shell, as the user sees it, rendered offscreen. Hold it
// in a std::optional, emplaced after the shell and reset before it.
struct ProgramWindow {
    RestaurantApp app;
    QQmlApplicationEngine engine;
    QQuickWindow *window;

    explicit ProgramWindow(AppShell &shell)
        : app(shell, std::nullopt)
        , window(loadMainWindow(engine, shell, app)) {}
};
