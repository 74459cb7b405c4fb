#include "trial_run.h"

#include "cashier.h"
#include "device_fleet.h"
#include "support/admin_connection.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

constexpr int killPeriodSeconds = 20;
constexpr int serverDownSeconds = 5;
constexpr int warmUpSeconds = 120;
constexpr int settleSeconds = 60;
constexpr int finishSeconds = 30;

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// A progress line, stamped with the time since the trial began.
void say(const QString &line) {
    static const qint64 began = now();
    std::printf("field-trial [%6.1f s] %s\n", double(now() - began) / 1000.0, qPrintable(line));
    std::fflush(stdout);
}

// Whether every device the trial did not kill polled its floor successfully after `since`.
bool floorsPolledSince(const QList<Device> &devices, qint64 since) {
    QStringList files;
    for (const Device &device : devices)
        files << device.logFile;
    const DeviceLogs logs = DeviceLogs::read(files);
    for (const Device &device : devices) {
        if (device.killed)
            continue;
        bool polled = false;
        for (const DeviceEvent &event : logs.events)
            polled = polled || (event.dev == device.name && event.ev == u"poll" && event.ok() &&
                                event.t > since);
        if (!polled)
            return false;
    }
    return true;
}

// The faults of the main line, at fractions of the trial, each after the previous one ended.
// The lock and freeze faults last less in a short trial so that it still ends in time.
QList<Fault> injectMainFaults(FaultInjector &injector, std::mutex &exclusive, qint64 start,
                              int duration) {
    const bool longTrial = duration >= 300;
    const auto at = [&](double fraction) {
        const qint64 when = start + qint64(fraction * duration * 1000);
        while (now() < when)
            QThread::msleep(100);
    };
    const auto logged = [](Fault fault) {
        say(QStringLiteral("fault %1: %2").arg(fault.kind, fault.detail));
        return fault;
    };
    QList<Fault> faults;
    at(0.15);
    {
        const std::lock_guard lock(exclusive);
        faults << logged(injector.serverDownAndUp(serverDownSeconds));
    }
    at(0.35);
    faults << logged(injector.holdCounterLock(longTrial ? 30 : 10));
    for (const double when : {0.55, 0.6}) {
        at(when);
        const std::lock_guard lock(exclusive);
        faults << logged(injector.forceDeadlock());
    }
    at(0.68);
    {
        // Long enough in a long trial for the server's idle transaction timeout to act first.
        const std::lock_guard lock(exclusive);
        faults << logged(injector.freezeDeviceHoldingCounter(
            longTrial ? TrialServers::idleTransactionTimeout + 15 : 10));
    }
    return faults;
}

void measure(TrialResult &result, const DeviceLogs &logs, qint64 from, qint64 to,
             const QList<Device> &devices) {
    for (const DeviceEvent &event : logs.events) {
        if (event.ev == u"order") {
            if (!event.ok()) {
                ++result.failedAttempts;
                continue;
            }
            ++result.orders;
            result.orderMs << event.ms();
            const QJsonArray lines = event.data.value(QStringLiteral("lines")).toArray();
            result.lines += int(lines.size());
            for (const QJsonValue &line : lines)
                result.units += line[QLatin1String("qty")].toInteger();
        } else if (event.ev == u"poll" && event.t >= from && event.t <= to) {
            ++result.polls;
            if (event.ok())
                result.pollMs << event.ms();
            else
                ++result.failedPolls;
        }
    }
    for (Recovery &recovery : result.recoveries) {
        const qint64 end = recovery.fault.end;
        qint64 floors = 0;
        for (const Device &device : devices) {
            if (device.killed)
                continue;
            qint64 first = 0;
            for (const DeviceEvent &event : logs.events)
                if (event.dev == device.name && event.ev == u"poll" && event.ok() &&
                    event.t >= end) {
                    first = event.t;
                    break;
                }
            floors = first && floors >= 0 ? std::max(floors, first - end) : -1;
        }
        recovery.floorsBackMs = floors;
        for (const DeviceEvent &event : logs.events)
            if (event.ev == u"order" && event.ok() && event.t >= end) {
                recovery.ordersBackMs = event.t - end;
                break;
            }
    }
}

// The cost of one commit by itself, without the devices' load: one-row transactions of the
// trial's own on the first node (on a cluster every commit is certified by all three).
QList<double> commitLatencies(TrialServers &servers) {
    constexpr int commits = 200;
    AdminConnection connection(servers.admin(0, 30));
    QList<double> milliseconds;
    for (int i = 0; i < commits; ++i) {
        QElapsedTimer clock;
        clock.start();
        connection.exec(
            QStringLiteral("UPDATE trial.ballast SET n = n + 1 WHERE id = %1").arg(i % 100 + 1));
        milliseconds << double(clock.nsecsElapsed()) / 1e6;
    }
    return milliseconds;
}

} // namespace

TrialResult runTrial(const TrialOptions &options, TrialServers::Kind kind) {
    TrialServers servers(options, kind);
    TrialResult result;
    result.label = servers.label();
    say(QStringLiteral("%1: starting").arg(result.label));
    servers.start();

    const QString runDir =
        QDir(options.workDir)
            .filePath(kind == TrialServers::Kind::Cluster ? QStringLiteral("cluster-devices")
                                                          : QStringLiteral("single-devices"));
    QDir(runDir).removeRecursively();
    DeviceFleet fleet(options, servers, runDir);
    fleet.launch();
    result.devices = int(fleet.devices().size());
    const qint64 launched = now();
    while (!floorsPolledSince(fleet.devices(), launched)) {
        if (now() - launched > warmUpSeconds * 1000)
            throw std::runtime_error("the devices did not show their floors within 2 minutes; "
                                     "see their .out files in " +
                                     runDir.toStdString());
        QThread::msleep(250);
    }
    say(QStringLiteral("%1: %2 devices at work for %3 s")
            .arg(result.label)
            .arg(result.devices)
            .arg(options.durationSeconds));

    Cashier cashier(servers);
    cashier.start();
    // A lock fault waits for a device to queue on the counter; a short trial cannot wait long.
    FaultInjector injector(servers, fleet, std::clamp(options.durationSeconds / 15, 10, 40));
    std::mutex exclusive; // connection kills wait while a fault needs the connections intact
    std::mutex faultsMutex;
    QList<Fault> faults;
    const qint64 start = now();
    const qint64 end = start + qint64(options.durationSeconds) * 1000;
    std::atomic<bool> stopKilling{false};
    std::thread killer([&] {
        for (qint64 next = start + killPeriodSeconds * 1000;
             next < start + qint64(options.durationSeconds) * 900;
             next += killPeriodSeconds * 1000) {
            while (now() < next && !stopKilling)
                QThread::msleep(100);
            if (stopKilling)
                return;
            const std::lock_guard lock(exclusive);
            Fault fault = injector.killConnections();
            say(QStringLiteral("fault %1: %2").arg(fault.kind, fault.detail));
            const std::lock_guard faultsLock(faultsMutex);
            faults << fault;
            // Kills that fell due while another fault held them back are not made up for.
            next = std::max(next, now());
        }
    });
    QList<Fault> mainFaults;
    try {
        mainFaults = injectMainFaults(injector, exclusive, start, options.durationSeconds);
    } catch (...) {
        stopKilling = true;
        killer.join();
        throw;
    }
    while (now() < end)
        QThread::msleep(100);
    stopKilling = true;
    killer.join();
    faults << mainFaults;
    std::sort(faults.begin(), faults.end(),
              [](const Fault &a, const Fault &b) { return a.start < b.start; });

    // Settling: the devices go on until each has shown its floor again after the last fault.
    qint64 lastFault = 0;
    for (const Fault &fault : faults)
        lastFault = std::max(lastFault, fault.end);
    const qint64 settled = now();
    while (!floorsPolledSince(fleet.devices(), lastFault) && now() - settled < settleSeconds * 1000)
        QThread::msleep(250);
    cashier.stop();
    result.billed = cashier.billed();
    fleet.finish(finishSeconds);
    result.seconds = (now() - start) / 1000;

    QStringList files;
    for (const Device &device : fleet.devices())
        files << device.logFile;
    const DeviceLogs logs = DeviceLogs::read(files);
    for (const Fault &fault : faults)
        result.recoveries << Recovery{.fault = fault};
    measure(result, logs, start, now(), fleet.devices());
    result.audit = auditTrial(logs, fleet.devices(), faults, servers);
    result.commitMs = commitLatencies(servers);
    servers.stop();
    return result;
}
