#pragma once

#include "device_log.h"
#include "fault_injector.h"
#include "trial_audit.h"
#include "trial_servers.h"

// How quickly the devices came back after one fault.
struct Recovery {
    Fault fault;
    qint64 floorsBackMs = -1; // until every live device's floor polled successfully; -1 never
    qint64 ordersBackMs = -1; // until the next order was sent; -1 never
};

// Everything one trial produced, for the report.
struct TrialResult {
    QString label;
    qint64 seconds = 0; // of work, warm-up and settling excluded
    int devices = 0;
    int orders = 0;         // told sent
    int failedAttempts = 0; // told failed
    int lines = 0;
    qint64 units = 0;
    int polls = 0;
    int failedPolls = 0;
    int billed = 0;
    QList<double> orderMs; // sends told sent
    QList<double> pollMs;  // successful floor polls
    QList<Recovery> recoveries;
    QList<double> commitMs; // one-row transactions of the trial's own, on the first node
    Audit audit;
};

// Runs one trial from fresh servers to the audit.
TrialResult runTrial(const TrialOptions &options, TrialServers::Kind kind);
