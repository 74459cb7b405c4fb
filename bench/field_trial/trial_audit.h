#pragma once

#include "device_fleet.h"
#include "device_log.h"
#include "fault_injector.h"

class TrialServers;

// One check of the audit: how many cases it looked at and which of them broke the rule.
struct AuditCheck {
    QString name;
    int checked = 0;
    int anomalies = 0;
    QStringList examples; // the first few anomalies, to start looking from

    void fail(const QString &example);
};

// What the database and the devices' logs say once the trial is over.
struct Audit {
    QList<AuditCheck> checks;
    int anomalies() const;
};

// The audit at the end of a trial. `lastFault` is when the last fault ended.
Audit auditTrial(const DeviceLogs &logs, const QList<Device> &devices, const QList<Fault> &faults,
                 TrialServers &servers);
