#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class TrialServers;
struct TrialOptions;

// One device of the trial: a process of the device program with a profile of its own.
struct Device {
    QString name; // "w1", "k1", "q1": also its log's name
    QString role; // waiter, kitchen, kiosk
    QString dbUser;
    QString logFile;
    QString outputFile; // the program's console lines
    QStringList arguments;
    pid_t pid = 0;
    bool frozen = false; // stopped by the trial
    bool killed = false; // killed by the trial
    bool exited = false;
    int exitCode = -1;  // when it exited normally
    int exitSignal = 0; // when a signal ended it
};

// The devices of one trial run.
class DeviceFleet {
public:
    // Waiters w1…wN (w1 and w2 send to one shared table at the same moments), the kitchen
    // display k1 and the kiosk q1; the last `waiters` + 2 users of the trial's data.
    DeviceFleet(const TrialOptions &options, TrialServers &servers, const QString &runDir);
    ~DeviceFleet();

    // Writes every profile, makes the database accounts and starts the processes.
    void launch();
    QList<Device> &devices() { return _devices; }
    Device *byDbUser(const QString &user);

    void freeze(Device &device);
    void kill(Device &device);
    // Asks every running device to finish (SIGTERM), waits up to `seconds`, then kills the rest.
    void finish(int seconds);

private:
    void writeProfile(const Device &device, int index, const QString &password) const;
    void reap(Device &device, bool wait);

    const TrialOptions &_options;
    TrialServers &_servers;
    QString _runDir;
    QList<Device> _devices;
};
