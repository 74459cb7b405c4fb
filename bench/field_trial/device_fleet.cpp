/*
 * Builds the trial's device list, gives each device a database account and a profile directory,
 * and runs each as a separate process of the device program. It then tracks, stops and reaps those
 * processes. The constructor only fills the list. launch must come next, since it sets the pid
 * that freeze, kill, finish and the destructor act on. The list's order (waiters, then k1, then
 * q1) fixes each device's index, which picks its server host and its seed. reap is the only place
 * that sets exited, exitCode and exitSignal.
 */
#include "device_fleet.h"

#include "core/preference_store.h"
#include "support/admin_connection.h"
#include "trial_options.h"
#include "trial_servers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Both shared-table waiters get this period and the table below, so their sends land on one table
// at the same seconds.
constexpr int sharedPeriodSeconds = 20;
const QString sharedTable = QStringLiteral("M30");

// Two random 64-bit values from the system generator, written in base 36 and joined: a fresh
// password for each device's account on every launch.
QString deviceSecret() {
    return QString::number(QRandomGenerator::system()->generate64(), 36) +
           QString::number(QRandomGenerator::system()->generate64(), 36);
}

// The trial's data has the users W1…W3, K1 and Q1; further waiters are made like W1.
constexpr int waitersInData = 3;

// The stored login (rifper) of each device's user.
QString userRifOf(const Device &device) {
    // The data's logins are upper case: device w2 logs in as W2, k1 as K1.
    return device.name.toUpper();
}

} // namespace

DeviceFleet::DeviceFleet(const TrialOptions &options, TrialServers &servers, const QString &runDir)
    : _options(options)
    , _servers(servers)
    , _runDir(runDir) {
    // Each device gets the account trial_d_ plus its name, with its log and console files in the
    // run directory; for example w3 gets trial_d_w3, w3.jsonl and w3.out.
    const auto add = [this](const QString &name, const QString &role, QStringList arguments) {
        Device device;
        device.name = name;
        device.role = role;
        device.dbUser = QStringLiteral("trial_d_") + name;
        device.logFile = QDir(_runDir).filePath(name + QStringLiteral(".jsonl"));
        device.outputFile = QDir(_runDir).filePath(name + QStringLiteral(".out"));
        device.arguments = std::move(arguments);
        _devices << device;
    };
    for (int i = 1; i <= options.waiters; ++i) {
        QStringList extra;
        // Only the first two waiters get the shared table; with a single waiter only w1 has it.
        if (i <= 2)
            extra << QStringLiteral("--shared-table") << sharedTable
                  << QStringLiteral("--shared-period") << QString::number(sharedPeriodSeconds);
        add(QStringLiteral("w%1").arg(i), QStringLiteral("waiter"), extra);
    }
    // Kitchen and kiosk come after the waiters, so with 4 waiters their indexes are 4 and 5.
    add(QStringLiteral("k1"), QStringLiteral("kitchen"), {});
    add(QStringLiteral("q1"), QStringLiteral("kiosk"), {});
}

DeviceFleet::~DeviceFleet() {
    // Any process started and not yet reaped is killed and waited for, so none outlives the fleet
    // or stays a zombie.
    for (Device &device : _devices)
        if (device.pid > 0 && !device.exited) {
            ::kill(device.pid, SIGKILL);
            reap(device, true);
        }
}

// Linear search. The result points into the fleet's own list, and it is null when no device has
// that account.
Device *DeviceFleet::byDbUser(const QString &user) {
    for (Device &device : _devices)
        if (device.dbUser == user)
            return &device;
    return nullptr;
}

void DeviceFleet::writeProfile(const Device &device, int index, const QString &password) const {
    const QString profile = QDir(_runDir).filePath(QStringLiteral("profile-") + device.name);
    QDir().mkpath(profile);
    // The program keeps its profile to its own user, as it makes it on a real device.
    QFile::setPermissions(profile,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The device program reads these from its profile: the server host chosen by the device's
    // index, its own account, the trial's database, a 10 s timeout and its login.
    PreferenceStore preferences(profile);
    preferences.setString(QStringLiteral("mysql_host"), _servers.hostSetting(index));
    preferences.setString(QStringLiteral("mysql_user"), device.dbUser);
    preferences.setString(QStringLiteral("mysql_db_restaurante"), TrialServers::database);
    preferences.setInt(QStringLiteral("mysql_timeout"), 10);
    preferences.setString(QStringLiteral("user_rif"), userRifOf(device));

    // The password goes in a separate file limited to its owner. Any failed step throws, so launch
    // stops before starting that device.
    QFile credentials(QDir(profile).filePath(QStringLiteral("credentials.json")));
    if (!credentials.open(QIODevice::WriteOnly) ||
        !credentials.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        credentials.write(QJsonDocument(QJsonObject{{QStringLiteral("mysql_password"), password}})
                              .toJson(QJsonDocument::Compact)) < 0)
        throw std::runtime_error("cannot write the profile of " + device.name.toStdString());
}

void DeviceFleet::launch() {
    QDir().mkpath(_runDir);
    const QString installation = QDir(_runDir).filePath(QStringLiteral("installation.env"));
    // Opening for writing creates or empties the installation file that every device is pointed to
    // through RESTAURANTE_INSTALLATION_FILE.
    QFile(installation).open(QIODevice::WriteOnly);
    AdminConnection admin(_servers.admin(0));
    // Waiters beyond the three in the data copy W1's row. For waiter 4 the codper is '104' (the
    // number padded to two digits after a 1), the name is 'Mesero 4' and the login is W4.
    for (int waiter = waitersInData + 1; waiter <= _options.waiters; ++waiter)
        admin.exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper, dirper, "
                                  "telper) SELECT '1%1', 'Mesero %2', 'W%2', tipper, dirper, "
                                  "telper FROM personal WHERE rifper = 'W1'")
                       .arg(waiter, 2, 10, QLatin1Char('0'))
                       .arg(waiter));
    for (int index = 0; index < _devices.size(); ++index) {
        Device &device = _devices[index];
        const QString password = deviceSecret();
        _servers.createDeviceAccount(device.dbUser, password);
        writeProfile(device, index, password);

        // Each device gets its own seed: with seed 7, w1 (index 0) gets 700 and the third device
        // gets 702.
        QStringList arguments = {_options.deviceProgram,
                                 QStringLiteral("--role"),
                                 device.role,
                                 QStringLiteral("--name"),
                                 device.name,
                                 QStringLiteral("--log"),
                                 device.logFile,
                                 QStringLiteral("--seed"),
                                 QString::number(_options.seed * 100 + quint32(index))};
        arguments += device.arguments;
        QStringList environment;
        // The parent's environment is passed on without any RESTAURANTE_ or QT_QPA_PLATFORM
        // variable, so the values added below are the only ones the child sees.
        for (char **entry = environ; *entry; ++entry) {
            const QString variable = QString::fromLocal8Bit(*entry);
            if (!variable.startsWith(u"RESTAURANTE_") && !variable.startsWith(u"QT_QPA_PLATFORM="))
                environment << variable;
        }
        environment << QStringLiteral("QT_QPA_PLATFORM=offscreen")
                    << QStringLiteral("RESTAURANTE_PROFILE_DIR=") +
                           QDir(_runDir).filePath(QStringLiteral("profile-") + device.name)
                    << QStringLiteral("RESTAURANTE_INSTALLATION_FILE=") + installation;

        // Everything the child needs is prepared before the fork: it only redirects and execs.
        QList<QByteArray> argumentBytes, environmentBytes;
        for (const QString &argument : arguments)
            argumentBytes << argument.toLocal8Bit();
        for (const QString &variable : environment)
            environmentBytes << variable.toLocal8Bit();
        // argv and envp point into the QByteArrays above, which stay alive until execve, and both
        // end with the null entry execve requires.
        std::vector<char *> argv, envp;
        for (QByteArray &bytes : argumentBytes)
            argv.push_back(bytes.data());
        argv.push_back(nullptr);
        for (QByteArray &bytes : environmentBytes)
            envp.push_back(bytes.data());
        envp.push_back(nullptr);
        const QByteArray output = device.outputFile.toLocal8Bit();

        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        // In the child, stdout and stderr go to the device's .out file, truncated on each run; if
        // that file can't be opened, the child keeps the parent's streams. execve returns only on
        // failure. The child then leaves through _exit(127), which skips the parent's exit
        // handlers and buffered output, and reap records the code 127.
        if (pid == 0) {
            const int fd = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
                ::close(fd);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        // The pid is stored only in the parent. The device counts as running until reap sees it
        // end.
        device.pid = pid;
    }
}

// SIGSTOP suspends the process without ending it, so it keeps its connections and any locks they
// hold, and reap still sees it as running.
void DeviceFleet::freeze(Device &device) {
    ::kill(device.pid, SIGSTOP);
    device.frozen = true;
}

// The blocking reap records the ending signal, so exited is already set when this returns.
void DeviceFleet::kill(Device &device) {
    ::kill(device.pid, SIGKILL);
    device.killed = true;
    reap(device, true);
}

// Reads a child's status once. With wait false it returns at once while the child runs, and a
// waitpid error also leaves the device unexited. exitCode stays -1 when a signal ended the
// process.
void DeviceFleet::reap(Device &device, bool wait) {
    if (device.exited || device.pid <= 0)
        return;
    int status = 0;
    if (::waitpid(device.pid, &status, wait ? 0 : WNOHANG) != device.pid)
        return;
    device.exited = true;
    if (WIFEXITED(status))
        device.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        device.exitSignal = WTERMSIG(status);
}

// Polls every 100 ms, seconds × 10 times, so finish(5) gives the devices about 5 s. A frozen
// device can't act on SIGTERM while stopped, so it ends at the SIGKILL step, which also works on a
// stopped process.
void DeviceFleet::finish(int seconds) {
    for (Device &device : _devices) {
        reap(device, false);
        if (!device.exited)
            ::kill(device.pid, SIGTERM);
    }
    for (int waited = 0; waited < seconds * 10; ++waited) {
        bool running = false;
        for (Device &device : _devices) {
            reap(device, false);
            running = running || !device.exited;
        }
        if (!running)
            return;
        QThread::msleep(100);
    }
    for (Device &device : _devices)
        if (!device.exited) {
            ::kill(device.pid, SIGKILL);
            reap(device, true);
        }
}
