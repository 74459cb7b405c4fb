#include "app/home_routing.h"
#include "app/main_window.h"
#include "app/restaurant_app.h"
#include "app/startup.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/installation_settings.h"
#include "core/password_hash.h"
#include "core/preference_store.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// One line of standard input; typed at a terminal it is not echoed.
std::string readSecretLine() {
    std::string line;
#if defined(Q_OS_UNIX)
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#elif defined(Q_OS_WIN)
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    const bool console = ::GetConsoleMode(input, &saved);
    if (console)
        ::SetConsoleMode(input, saved & ~DWORD(ENABLE_ECHO_INPUT));
    std::getline(std::cin, line);
    if (console)
        ::SetConsoleMode(input, saved);
#else
    std::getline(std::cin, line);
#endif
    return line;
}

// `restaurante --hash-password` reads a password on standard input and prints the hash to put
// in the installation file's CONFIG_PASSWORD_HASH.
int printPasswordHash() {
    const std::string password = readSecretLine();
    std::puts(qPrintable(passwordhash::hash(QString::fromStdString(password))));
    return 0;
}

// A release build leaves no core dump behind: one would hold the database password and the
// customers' data of the day.
void disableCoreDumps() {
#if defined(Q_OS_LINUX) && defined(NDEBUG)
    ::prctl(PR_SET_DUMPABLE, 0);
#endif
}
} // namespace

int main(int argc, char *argv[]) {
    disableCoreDumps();
    if (argc == 2 && std::string_view(argv[1]) == "--hash-password")
        return printPasswordHash();
    // Start-up measurement (bench/startup): quit as soon as the first frame is on screen.
    const bool quitAfterFirstFrame =
        argc == 2 && std::string_view(argv[1]) == "--quit-after-first-frame";

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("restaurante"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    startup::warnAboutWeakSettings(InstallationSettings::current());
    auto &preferences = PreferenceStore::instance();
    std::optional<QString> userRif;
    try {
        startup::seedConnectionSettings(preferences,
                                        startup::loadEnvironment(QStringLiteral(":/.env")));
        userRif = preferences.getString(QStringLiteral("user_rif"));
    } catch (const AppError &error) {
        // The profile cannot be written or holds something unusable: start like a new device.
        diagnostics::line(QStringLiteral("⚠️ Perfil del dispositivo no disponible: ") +
                          error.toString());
    }

    AppShell shell(homeRouting());
    RestaurantApp restaurant(shell, userRif);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    QQuickWindow *window = loadMainWindow(engine, shell, restaurant);
    if (quitAfterFirstFrame && window)
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    restaurant.start();
    return QGuiApplication::exec();
}
