#pragma once

#include <QString>

class DeviceFleet;
class TrialServers;

// One fault injected into a running trial, as the report lists it.
struct Fault {
    QString kind;
    QString detail;
    qint64 start = 0; // ms since the epoch
    qint64 end = 0;
    // False when the moment the fault needs never came (no device waited on the counter).
    bool injected = false;
    QString device; // the device a fault was aimed at
};

// Injects the trial's faults through an administrator's connections and the devices' process
// ids. Each method blocks until its fault is over.
class FaultInjector {
public:
    // A lock fault looks for its moment (a device waiting on the counter) for at most
    // `attemptSeconds`.
    FaultInjector(TrialServers &servers, DeviceFleet &fleet, int attemptSeconds);

    // Kills every connection the devices hold on the server(s), as a network cut would.
    Fault killConnections();
    // The server stopped and started again (on a cluster, a node killed and rejoined).
    Fault serverDownAndUp(int downSeconds);
    // A transaction holds the ticket counter's row for `seconds`, so every order waits.
    Fault holdCounterLock(int seconds);
    // A heavy transaction holding the counter asks for the table row of a device that waits on
    // it: the server breaks the cycle by rolling back the device's (lighter) transaction.
    Fault forceDeadlock();
    // A waiter stopped (SIGSTOP) just after it was granted the counter's row lock in the
    // middle of sending, then killed after `freezeSeconds`.
    Fault freezeDeviceHoldingCounter(int freezeSeconds);

private:
    TrialServers &_servers;
    DeviceFleet &_fleet;
    int _attemptSeconds;
};
