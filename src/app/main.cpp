#include "app/restaurant_app.h"
#include "app/startup.h"
#include "core/password_hash.h"
#include "core/preference_store.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <iostream>
#include <string>

Q_IMPORT_QML_PLUGIN(RestaurantePlugin)

namespace {
// `restaurante --hash-password` reads a password on standard input and prints the hash to put
// in the installation file's CONFIG_PASSWORD_HASH.
int printPasswordHash() {
    std::string password;
    std::getline(std::cin, password);
    std::puts(qPrintable(passwordhash::hash(QString::fromStdString(password))));
    return 0;
}
} // namespace

int main(int argc, char *argv[]) {
    if (argc == 2 && std::string_view(argv[1]) == "--hash-password")
        return printPasswordHash();
    // Start-up measurement (bench/startup): quit as soon as the first frame is on screen.
    const bool quitAfterFirstFrame =
        argc == 2 && std::string_view(argv[1]) == "--quit-after-first-frame";

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("restaurante"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    auto &preferences = PreferenceStore::instance();
    startup::seedConnectionSettings(preferences,
                                    startup::loadEnvironment(QStringLiteral(":/.env")));
    const std::optional<QString> userRif = preferences.getString(QStringLiteral("user_rif"));

    AppShell shell;
    RestaurantApp restaurant(shell, userRif);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue(&shell)},
                                 {QStringLiteral("app"), QVariant::fromValue(&restaurant)}});
    engine.load(QUrl(QStringLiteral("qrc:/Restaurante/Main.qml")));
    if (quitAfterFirstFrame && !engine.rootObjects().isEmpty())
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first()))
            QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit,
                             Qt::QueuedConnection);
    restaurant.start();
    return QGuiApplication::exec();
}
