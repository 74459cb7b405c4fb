#pragma once

class AppShell;
class QQmlApplicationEngine;
class QQuickWindow;
class RestaurantApp;

// Loads the application's window for `shell` and `app` into `engine`: the program, the view
// tests and the benchmarks open the same window. Null when the QML cannot be loaded.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, AppShell &shell, RestaurantApp &app);
