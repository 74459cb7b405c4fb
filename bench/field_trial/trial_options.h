#pragma once

#include <QString>
#include <QStringList>

// What one invocation of the field trial is asked to do.
struct TrialOptions {
    int durationSeconds = 600;
    int waiters = 3;
    bool single = true;  // the trial on one server
    bool cluster = true; // the same trial on a three-node Galera cluster
    QString workDir;     // data directories, device profiles and logs (emptied first)
    int basePort = 0;    // the single server; the cluster's nodes follow from basePort + 10
    QString sourceDir;   // the repository: scripts/db, sql/ and the trial's data
    QString deviceProgram;
    quint32 seed = 1;

    // Parsed from the command line; throws std::invalid_argument with the usage on bad input.
    static TrialOptions parse(const QStringList &arguments);
};
