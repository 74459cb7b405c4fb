#include "app/main_window.h"

#include "app/app_shell.h"
#include "app/restaurant_app.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, AppShell &shell, RestaurantApp &app) {
    // The modules are compiled into the program: their qmldir files live in its resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue(&shell)},
                                 {QStringLiteral("app"), QVariant::fromValue(&app)}});
    engine.load(QUrl(QStringLiteral("qrc:/Restaurante/App/Main.qml")));
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}
