// A device of the field trial: see device.h. Usage:
//   field_trial_device --role waiter|kitchen|kiosk --name NAME --log FILE [--seed N]
//                      [--shared-table CODE --shared-period SECONDS]
// with RESTAURANTE_PROFILE_DIR holding the device's preferences (user_rif among them).

#include "kiosk_device.h"
#include "kitchen_device.h"
#include "waiter_device.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A socket pair used as a self-pipe: the signal handler writes to end 1, and the event loop
// watches end 0.
int signalPipe[2] = {-1, -1};

// Only a write to the pipe here: the event loop reads it and stops the device.
void onStopSignal(int) {
    // `write` is async-signal-safe while Qt calls are not, so the handler only writes one byte and
    // ignores the result.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("restaurante"));
    // A fixed English/US locale makes formatting independent of the machine running the device.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("role"), QStringLiteral("waiter, kitchen or kiosk"),
          QStringLiteral("role")},
         {QStringLiteral("name"), QStringLiteral("the device's name"), QStringLiteral("name")},
         {QStringLiteral("log"), QStringLiteral("JSON lines log"), QStringLiteral("file")},
         {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"),
          QStringLiteral("1")},
         {QStringLiteral("shared-table"), QStringLiteral("table shared on purpose"),
          QStringLiteral("code")},
         {QStringLiteral("shared-period"), QStringLiteral("seconds between shared orders"),
          QStringLiteral("s"), QStringLiteral("0")}});
    // Parses the arguments; `QCommandLineParser::process` exits by itself on unknown options and
    // on `--help`.
    parser.process(app);
    // Seed defaults to 1 and shared-period to 0; `toUInt`/`toInt` give 0 for non-numbers, and a
    // period of 0 switches the waiter's shared-table orders off.
    DeviceOptions options{.role = parser.value(QStringLiteral("role")),
                          .name = parser.value(QStringLiteral("name")),
                          .logPath = parser.value(QStringLiteral("log")),
                          .seed = parser.value(QStringLiteral("seed")).toUInt(),
                          .sharedTable = parser.value(QStringLiteral("shared-table")),
                          .sharedPeriod = parser.value(QStringLiteral("shared-period")).toInt()};
    // Usage errors exit with status 2 before any device is made.
    if (options.name.isEmpty() || options.logPath.isEmpty()) {
        std::fputs("field_trial_device: --name and --log are required\n", stderr);
        return 2;
    }

    std::unique_ptr<Device> device;
    if (options.role == u"waiter")
        device = std::make_unique<WaiterDevice>(options);
    else if (options.role == u"kitchen")
        device = std::make_unique<KitchenDevice>(options);
    else if (options.role == u"kiosk")
        device = std::make_unique<KioskDevice>(options);
    else {
        std::fputs("field_trial_device: --role must be waiter, kitchen or kiosk\n", stderr);
        return 2;
    }
    // Checked before signals are set up, so a device that cannot log never starts.
    if (!device->logOpen()) {
        std::fputs("field_trial_device: cannot open the log file\n", stderr);
        return 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        std::perror("socketpair");
        return 2;
    }
    // The slot drains the byte and calls `stop`; it runs in the event loop, outside the signal
    // handler.
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, device.get(), [&] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        device->stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    ::sigemptyset(&action.sa_mask);
    // `SA_RESTART` lets system calls interrupted by `SIGTERM` or `SIGINT` resume instead of
    // failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    // The device starts, then the event loop runs until the application quits.
    device->start();
    return QGuiApplication::exec();
}
